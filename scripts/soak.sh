#!/usr/bin/env bash
# The full soak: the real program in a private Xvfb under openbox through 10 000 wheel steps,
# 500 resizes, 20 DPI changes and 200 iconify / restore cycles; prints the memory curve and the
# wheel-to-title latency. (./scripts/test.sh runs a tenth of it.) SOAK_SCALE changes the counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
BUILD_DIR="$build" "$root/scripts/build.sh"
cd "$root/tests/e2e"
WHEELVIEW="$build/app/wheelview" WHEELVIEW_E2E_HELPERS="$build/tests/e2e" WHEELVIEW_SOURCE_DIR="$root" \
  WHEELVIEW_SOAK_SCALE="${SOAK_SCALE:-1}" PYTHONDONTWRITEBYTECODE=1 python3 -m unittest -v test_soak
