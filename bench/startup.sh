#!/usr/bin/env bash
# Launch to first painted frame, peak memory and idle of wheelview, beside feh, nsxiv and a bare
# Xlib floor, in a private Xvfb. Builds nothing.
#   bench/startup.sh [BUILD_DIR] [--runs N] [--idle SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
shift || true
exec python3 "$here/startup_figures.py" "$build" "$@"
