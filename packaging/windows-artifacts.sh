#!/usr/bin/env bash
# Makes the release's Windows files from the built executable, into a folder: the installer
# (make-msi.sh) and the zip (make_zip.py), named as the release names them.
#
# usage: SOURCE_DATE_EPOCH=<seconds> windows-artifacts.sh <wheelview.exe> <THIRD-PARTY-NOTICES.txt> <version> <folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
exe=$1 notices=$2 version=$3 out=$4
name="wheelview-$version"
"$here/make-msi.sh" "$exe" "$notices" "$version" "$out/$name-x64.msi"
/usr/bin/python3 "$here/make_zip.py" "$out/$name-windows-x64.zip" "$name-windows-x64" \
  wheelview.exe="$exe" LICENSE.txt="$root/LICENSE" THIRD-PARTY-NOTICES.txt="$notices" \
  README.txt="$here/README-windows.txt"
