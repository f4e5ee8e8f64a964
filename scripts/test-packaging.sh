#!/usr/bin/env bash
# The packaging stage: the release's Linux artifacts made twice and compared (scripts/release.sh
# --linux --check), lintian on the Debian packages (amd64 and arm64), the amd64 package
# installed on a minimal Debian 12 chroot, run and purged (tests/packaging/test_deb_install.py), and the Windows installer
# installed, upgraded, run and removed under Wine (tests/packaging/test_msi.py).
#
# usage: test-packaging.sh [BUILD_DIR]
# BUILD_DIR (default build/) is the test command's build, whose e2e helpers the checks use; the
# Windows program is BUILD_DIR-windows's (the Windows stage's), built here when it is missing.
# Everything this stage makes goes into BUILD_DIR-packaging.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
windows="$build-windows"
work="$build-packaging"
started=$SECONDS
"$root/scripts/install-deps.sh" --release --arm64
rm -rf "$work" && mkdir -p "$work"
version="$(grep -o '^project(WheelView VERSION [0-9.]*' "$root/CMakeLists.txt" | cut -d' ' -f3)"
deb="$work/dist/wheelview_${version}_amd64.deb"

echo "== packaging: the source and the Debian packages, made twice and compared"
DIST_DIR="$work/dist" RELEASE_BUILD_DIR="$work/release" "$root/scripts/release.sh" --linux --check

echo "== packaging: lintian ($((SECONDS - started)) s so far)"
for arch in amd64 arm64; do
  lintian --pedantic --info --show-overrides --fail-on error,warning \
    "$work/dist/wheelview_${version}_$arch.deb" "$work/dist/wheelview-dbgsym_${version}_$arch.deb"
done

echo "== packaging: the package on a minimal Debian 12 system ($((SECONDS - started)) s so far)"
cmake --build "$build" --target decode_picture -j2  # the reference decode for the screenshot check
(cd "$root/tests/packaging" && WHEELVIEW_DEB="$deb" WHEELVIEW_CHROOT="$work/chroot" \
  WHEELVIEW_E2E_HELPERS="$build/tests/e2e" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_deb_install)

echo "== packaging: the Windows installer under Wine ($((SECONDS - started)) s so far)"
[[ -e "$windows/app/wheelview.exe" ]] || BUILD_DIR="$windows" HOST_BUILD_DIR="$build" "$root/scripts/build-windows.sh"
export SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
notices="$work/THIRD-PARTY-NOTICES.txt"
"$root/packaging/third-party-notices.sh" "$(find "$windows/deps" -maxdepth 1 -type d -name 'libjpeg-turbo-*')" >"$notices"
old_version=0.9.0.0  # an older release, for the upgrade: the same program under a lower version
"$root/packaging/make-msi.sh" "$windows/app/wheelview.exe" "$notices" "$version" "$work/wheelview-$version-x64.msi"
"$root/packaging/make-msi.sh" "$windows/app/wheelview.exe" "$notices" "$old_version" "$work/wheelview-$old_version-x64.msi"
"$root/scripts/new-wine-prefix.sh" "$work/wineprefix"
(cd "$root/tests/packaging" && WINEPREFIX="$work/wineprefix" WINEDEBUG=-all \
  WHEELVIEW_MSI="$work/wheelview-$version-x64.msi" WHEELVIEW_VERSION="$version" \
  WHEELVIEW_OLD_MSI="$work/wheelview-$old_version-x64.msi" WHEELVIEW_OLD_VERSION="$old_version" \
  WHEELVIEW_EXE="$windows/app/wheelview.exe" WHEELVIEW_E2E_HELPERS="$build/tests/e2e" \
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_msi)
echo "== packaging stage: $((SECONDS - started)) s"
