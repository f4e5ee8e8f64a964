#!/usr/bin/env bash
# The Windows stage: cross-builds the program and its tests (scripts/build-windows.sh), then,
# under Wine with a fresh prefix inside the build folder, runs the unit tests, and the program
# itself in a private Xvfb with openbox; then reads the executable with a PE reader.
# BUILD_DIR and HOST_BUILD_DIR as for scripts/build-windows.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-windows}"
started=$SECONDS
BUILD_DIR="$build" "$root/scripts/build-windows.sh"
host="${HOST_BUILD_DIR:-$build/host}"
# The host's test helpers: the reference decode for the screenshot check, the blackening, and the
# probe that the window manager takes windows on.
cmake --build "$host" --target decode_picture paint_over window_manager_ready -j2

export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
echo "== Wine: a fresh prefix ($((SECONDS - started)) s so far)"
"$root/scripts/new-wine-prefix.sh" "$WINEPREFIX"

echo "== Wine: unit tests (in a private Xvfb: some use real windows)"
work="$(mktemp -d)"
xvfb=""
# The Xvfb is killed once: after it is waited for, its pid may be another process's.
trap '[[ -z "$xvfb" ]] || kill "$xvfb" 2>/dev/null || true; rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
mkfifo "$work/display"  # Xvfb writes its display number here once it takes clients
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || { echo "test-windows: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
DISPLAY=":$number" wine "$build/tests/unit/unit_tests.exe" --gtest_brief=1
wineserver -k || true  # the next step starts its own, on its own display
kill "$xvfb"
wait "$xvfb" || true
xvfb=""

echo "== Wine: the program in Xvfb ($((SECONDS - started)) s so far)"
(cd "$root/tests/windows" && WHEELVIEW_WINDOWS_BUILD="$build" WHEELVIEW_E2E_HELPERS="$host/tests/e2e" \
  WHEELVIEW_SOURCE_DIR="$root" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_windows)

echo "== the executable, read with a PE reader"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$root/tests/windows/check_executable.py" "$build/app/wheelview.exe" "$root"
echo "== Windows stage: $((SECONDS - started)) s"
