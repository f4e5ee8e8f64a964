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
work="$(mktemp -d)"
xvfb="" program_pid="" search=""
cleanup() {
  for pid in $search $program_pid $xvfb; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb writes its display number to the pipe once it takes clients; it keeps its screen in a file
# (XWD) in the work folder, which becomes the screenshot.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 -fbdir "$work" 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display" || { echo "run: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$number"

# What the program says is kept, so that a program that ends before its window shows has the last word.
"$program" 2>"$work/program.log" &
program_pid=$!
# The window or the program's end, whichever comes first; the bound only keeps a hung start from
# hanging the run.
timeout 120 xdotool search --sync --onlyvisible --limit 1 --pid "$program_pid" >"$work/window" 2>/dev/null &
search=$!
ended=""
wait -n -p ended "$program_pid" "$search" || true
window="$(cat "$work/window")"
if [[ -z "$window" ]]; then
  status=0
  if [[ "$ended" == "$program_pid" ]]; then
    wait "$program_pid" || status=$?
    program_pid=""
    echo "run: $program ended with exit code $status before its window showed; it said:" >&2
  else
    echo "run: $program showed no window within 120 s; it said:" >&2
  fi
  cat "$work/program.log" >&2
  exit $((status == 0 ? 1 : status))
fi
wait "$search" || true
search=""
title="$(xdotool getwindowname "$window")"
echo "title at start:        $title"
xdotool mousemove --window "$window" 200 200 click 4
# The turn is handled once the title changes; a program that keeps it is reported as it is.
for _ in $(seq 200); do
  [[ "$(xdotool getwindowname "$window")" != "$title" ]] && break
  sleep 0.05
done
echo "title after wheel up:  $(xdotool getwindowname "$window")"
python3 "$root/scripts/xwd-to-png.py" "$work/Xvfb_screen0" "$shot"
echo "screenshot:            $shot"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
cat "$work/program.log" >&2
echo "exit code:             $status"
exit "$status"
