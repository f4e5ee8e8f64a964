#!/usr/bin/env bash
# The Wayland stage: the native Wayland window in a headless sway (also tiled, and across two
# outputs of scales 1 and 2, and its first frame at fractional scales), weston, KWin at fractional
# scales (with the window's icon where KWin takes one) and mutter, started by the tests,
# the error box and its keys, the memory of a large size given back, the X11 window's fine
# scrolling under sway's Xwayland, and the fallback to X11 when no compositor answers. Takes
# the build folder (default: BUILD_DIR or build/), which must hold the program and the test
# helpers. A sanitized build (WHEELVIEW_SANITIZE) runs with the sanitizers' settings of the
# X11 stage; every session fails on what they report.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)"
if grep -q '^WHEELVIEW_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then
  export WHEELVIEW_SANITIZED=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$root/tests/e2e/leaks.supp:print_suppressions=0"
fi
cd "$root/tests/wayland"
WHEELVIEW="$build/app/wheelview" \
WHEELVIEW_E2E_HELPERS="$build/tests/e2e" \
WHEELVIEW_WAYLAND_HELPERS="$build/tests/wayland" \
WHEELVIEW_SOURCE_DIR="$root" \
PYTHONDONTWRITEBYTECODE=1 \
  python3 -m unittest -v test_sway test_sway_tiles_and_outputs test_error_box test_box_keys test_box_keyboard test_wheel_keys test_wayland_memory test_weston test_kwin test_mutter test_xwayland test_xwayland_notches test_fallback test_wayland_startup
