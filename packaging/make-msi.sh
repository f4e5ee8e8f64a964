#!/usr/bin/env bash
# Builds the Windows installer from wheelview.wxs with wixl, the same bytes for the same inputs:
# the product code follows the version, the package code the inputs, and the cabinet's file times
# and the summary information's times are SOURCE_DATE_EPOCH's. The product version is the
# release's first three fields (installer-version.sh, which refuses a release it cannot tell apart).
#
# usage: SOURCE_DATE_EPOCH=<seconds> make-msi.sh <wheelview.exe> <THIRD-PARTY-NOTICES.txt> <version> <out.msi>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
exe=$1 notices=$2 version=$3 out=$4
: "${SOURCE_DATE_EPOCH:?make-msi.sh: SOURCE_DATE_EPOCH must be set}"
product_version="$("$here/installer-version.sh" "$version")"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/wheelview.exe"
cp "$root/LICENSE" "$stage/LICENSE.txt"
cp "$notices" "$stage/THIRD-PARTY-NOTICES.txt"
cp "$root/assets/wheelview.ico" "$stage/wheelview.ico"
cp "$here/wheelview.wxs" "$stage/"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*

# Name-based GUIDs: one product code per version; one package code per set of inputs.
guid() { /usr/bin/python3 -c 'import sys, uuid; print(uuid.uuid5(uuid.UUID("5d8f3b0e-6c41-4b7a-9e2d-1f0a7c93b6e4"), sys.argv[1]))' "$1"; }
product_code="$(guid "WheelView product $version")"
package_code="$(guid "WheelView package $version $(cd "$stage" && cat ./* | sha256sum | cut -d' ' -f1)")"

# wixl finds the files named in the .wxs relative to the folder it runs in.
(cd "$stage" && TZ=UTC wixl -a x64 -D Version="$product_version" -D ReleaseVersion="$version" -D ProductCode="$product_code" \
  -D Executable=wheelview.exe -D License=LICENSE.txt -D Notices=THIRD-PARTY-NOTICES.txt -D Icon=wheelview.ico \
  -o wheelview.msi wheelview.wxs)
/usr/bin/python3 "$here/pin_msi_summary.py" "$stage/wheelview.msi" "$package_code" "$SOURCE_DATE_EPOCH"
mv "$stage/wheelview.msi" "$out"
