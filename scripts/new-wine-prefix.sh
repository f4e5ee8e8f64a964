#!/usr/bin/env bash
# Makes a fresh Wine prefix in the folder given (removing what was there), without Mono or Gecko:
# nothing here needs them, and there is nothing to download them from.
#
# usage: new-wine-prefix.sh <folder>
set -euo pipefail
export WINEPREFIX="$1" WINEDEBUG=-all
rm -rf "$WINEPREFIX"
WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="" wineboot -i >/dev/null 2>&1
wineserver -w
