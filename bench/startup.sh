#!/usr/bin/env bash
# Launch to first painted frame, peak memory and idle of wheelview, beside feh, nsxiv and a bare
# Xlib floor, in a private Xvfb; then launch to first frame beside a bare Wayland floor in a
# headless sway (and KWin, where installed). Builds nothing.
#   bench/startup.sh [BUILD_DIR] [--runs N] [--idle SECONDS] [--baseline PROGRAM]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
shift || true
python3 "$here/startup_figures.py" "$build" "$@"
exec python3 "$here/startup_wayland.py" "$build" "$@"
