#!/usr/bin/env bash
# Installs what building and running need and is missing, builds the program alone (no tests,
# no benchmarks; into build-run/, apart from the test command's build/) and runs it. With no
# display, X11 or Wayland, it runs it under Xvfb, turns the wheel once over it, saves a screenshot
# and prints the window's title.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-run}"
# What the build needs first; what the run alone needs (with no display, Xvfb and xdotool: most of
# the download and the unpacking) is installed while the program builds, the one waiting on the
# network and the disk while the other keeps the processors busy.
"$root/scripts/install-deps.sh" --build
run_packages_log="$(mktemp)"
"$root/scripts/install-deps.sh" --run >"$run_packages_log" 2>&1 &
run_packages=$!
# Optimised as the test command's build, without its debugging information, which is a sixth of
# the compiler's work and which a run does not read.
BUILD_DIR="$build" BUILD_TARGET=wheelview "$root/scripts/build.sh" -DWHEELVIEW_TESTS=OFF -DWHEELVIEW_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
program="$build/app/wheelview"
run_packages_status=0
wait "$run_packages" || run_packages_status=$?
cat "$run_packages_log"
rm -f "$run_packages_log"
((run_packages_status == 0)) || exit "$run_packages_status"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi

shot="${SCREENSHOT:-$root/wheelview-screenshot.png}"
displayfile="$(mktemp)"
# Xvfb keeps its screen in a file (XWD) in screendir, which becomes the screenshot.
screendir="$(mktemp -d)"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 -fbdir "$screendir" 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true; rm -rf "$displayfile" "$screendir"' EXIT
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$displayfile")"

"$program" &
program_pid=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --sync --limit 1 --pid "$program_pid" 2>/dev/null | head -n1 || true)"
  [[ -n "$window" ]] && break
  sleep 0.05
done
[[ -n "$window" ]] || { echo "run: the window did not appear" >&2; exit 1; }
echo "title at start:        $(xdotool getwindowname "$window")"
xdotool mousemove --window "$window" 200 200 click 4
sleep 0.3
echo "title after wheel up:  $(xdotool getwindowname "$window")"
python3 "$root/scripts/xwd-to-png.py" "$screendir/Xvfb_screen0" "$shot"
echo "screenshot:            $shot"
kill -TERM "$program_pid"
wait "$program_pid" && echo "exit code:             0"
