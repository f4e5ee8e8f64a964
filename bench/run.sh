#!/usr/bin/env bash
# Runs the built benchmark once, briefly, and prints its summary of ratios. Builds nothing.
#   bench/run.sh [BUILD_DIR] [extra benchmark flags...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
shift || true
binary="$build/bench/wheelview_bench"
if [[ ! -x "$binary" ]]; then
  echo "run.sh: no benchmark at $binary; build the wheelview_bench target first" >&2
  exit 1
fi
# Interleaved, so that a noisy neighbour slows both sides of a ratio alike.
exec "$binary" --benchmark_min_time=0.05 --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true "$@"
