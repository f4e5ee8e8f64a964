#!/usr/bin/env bash
# The packaging stage: the release's Linux artifacts made twice and compared (scripts/release.sh
# --linux --check), lintian on the Debian source package and packages (amd64 and arm64), their
# binary's hardening (tests/packaging/test_hardening.py), the amd64 package
# installed on minimal Debian 12 and Debian 13 chroots, run and purged (tests/packaging/test_deb_install.py), and the Windows installer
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
lintian --pedantic --info --show-overrides --fail-on error,warning "$work/dist/wheelview_$version.dsc"
for arch in amd64 arm64; do
  lintian --pedantic --info --show-overrides --fail-on error,warning \
    "$work/dist/wheelview_${version}_$arch.deb" "$work/dist/wheelview-dbgsym_${version}_$arch.deb"
done

echo "== packaging: the packages' hardening ($((SECONDS - started)) s so far)"
(cd "$root/tests/packaging" && WHEELVIEW_DIST="$work/dist" WHEELVIEW_VERSION="$version" \
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_hardening)

echo "== packaging: the package on minimal Debian 12 and 13 systems ($((SECONDS - started)) s so far)"
cmake --build "$build" --target decode_picture -j2  # the reference decode for the screenshot check
(cd "$root/tests/packaging" && WHEELVIEW_DEB="$deb" WHEELVIEW_CHROOT="$work/chroot" \
  WHEELVIEW_E2E_HELPERS="$build/tests/e2e" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_deb_install)

echo "== packaging: the Windows installer under Wine ($((SECONDS - started)) s so far)"
(cd "$root/tests/packaging" && PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_installer_version)
[[ -e "$windows/app/wheelview.exe" ]] || BUILD_DIR="$windows" HOST_BUILD_DIR="$build" "$root/scripts/build-windows.sh"
export SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct)"
notices="$work/THIRD-PARTY-NOTICES.txt"
"$root/packaging/third-party-notices.sh" "$(find "$windows/deps" -maxdepth 1 -type d -name 'libjpeg-turbo-*')" >"$notices"
# An older release, for the upgrade and the refused downgrade: a lower version, and an executable
# of other bytes (the same one with bytes appended, which Windows loads all the same) under the
# same version record, so that only the upgrade's removal of the old product can replace it.
old_version=0.9.0.0 old_exe="$work/older/wheelview.exe"
mkdir -p "$work/older"
{ cat "$windows/app/wheelview.exe"; echo "an older build"; } >"$old_exe"
"$root/packaging/windows-artifacts.sh" "$windows/app/wheelview.exe" "$notices" "$version" "$work"
"$root/packaging/make-msi.sh" "$old_exe" "$notices" "$old_version" "$work/wheelview-$old_version-x64.msi"
# The installer and the zip made again from the same executable, varied as the Linux release's
# second build is (a later date, another folder, umask 077, LC_ALL=C, UTC+14), and compared.
mkdir -p "$work/varied/in a folder of another name and length"
varied="$work/varied/in a folder of another name and length"
(umask 077 && LC_ALL=C TZ=Etc/GMT-14 faketime -f "+398d" \
  "$root/packaging/windows-artifacts.sh" "$windows/app/wheelview.exe" "$notices" "$version" "$varied")
"$root/packaging/compare-releases.sh" "$work" "$varied" "wheelview-$version-x64.msi" "wheelview-$version-windows-x64.zip"
"$root/scripts/new-wine-prefix.sh" "$work/wineprefix"
(cd "$root/tests/packaging" && WINEPREFIX="$work/wineprefix" WINEDEBUG=-all \
  WHEELVIEW_MSI="$work/wheelview-$version-x64.msi" WHEELVIEW_VERSION="$version" \
  WHEELVIEW_OLD_MSI="$work/wheelview-$old_version-x64.msi" WHEELVIEW_OLD_VERSION="$old_version" \
  WHEELVIEW_EXE="$windows/app/wheelview.exe" WHEELVIEW_OLD_EXE="$old_exe" WHEELVIEW_E2E_HELPERS="$build/tests/e2e" \
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m unittest -v test_msi)
echo "== packaging stage: $((SECONDS - started)) s"
