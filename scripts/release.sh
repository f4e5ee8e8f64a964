#!/usr/bin/env bash
# Makes a release of the committed tree (HEAD) into dist/ (DIST_DIR), installing what it needs:
#
#   wheelview-<version>.tar.xz               the source (git archive), which every file below is built from
#   wheelview_<version>.dsc, .tar.xz         the Debian source package (debian/)
#   wheelview_<version>_amd64.deb            the Debian package, and its -dbgsym package and .buildinfo
#   wheelview_<version>_arm64.deb            the same for 64-bit ARM, cross-built
#   wheelview-<version>-x64.msi              the Windows installer (packaging/wheelview.wxs, wixl)
#   wheelview-<version>-windows-x64.zip      wheelview.exe, its licence, third-party notices, a README
#   SHA256SUMS
#
# Every file but the .buildinfo records is the same, byte for byte, from the same commit: times
# are the last commit's (SOURCE_DATE_EPOCH; the Debian packages' are their changelog entry's), and
# build paths are mapped away. `release.sh --check` then makes the
# release a second time, varied as reproducible-builds.org varies builds (see the end of this
# script), and compares the two, with diffoscope's explanation of any difference.
# `--linux` makes (and checks) the source and the Debian packages only.
#
# The build folder is a new one in /tmp, removed after a release made without fault, or
# RELEASE_BUILD_DIR, emptied first and kept. Debian's tools map build paths away only where they
# hold no space, which the folder of a clone may.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check="" linux=""
for option in "$@"; do
  case "$option" in
    --check) check=1 ;;
    --linux) linux=--linux ;;
    *) echo "usage: $0 [--check] [--linux]" >&2; exit 2 ;;
  esac
done
dist="${DIST_DIR:-$root/dist}"
work="${RELEASE_BUILD_DIR:-$(mktemp -d /tmp/wheelview-release.XXXXXX)}"
[[ -n "${RELEASE_BUILD_DIR:-}" ]] || trap '[[ $? -ne 0 ]] || rm -rf "$work"' EXIT
started=$SECONDS
"$root/scripts/install-deps.sh" --release --arm64

version="$(grep -o '^project(WheelView VERSION [0-9.]*' "$root/CMakeLists.txt" | cut -d' ' -f3)"
changelog_version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
if [[ "$changelog_version" != "$version" ]]; then
  echo "release: debian/changelog is at $changelog_version, CMakeLists.txt's project() at $version" >&2
  exit 1
fi
# Refused before anything is built: a version whose installer Windows could not tell apart.
"$root/packaging/installer-version.sh" "$version" >/dev/null
if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]]; then
  echo "release: uncommitted changes are not in the release (it is made from HEAD)" >&2
fi
# The commit is read once: --check's second release is of the same one, whatever HEAD is by then.
commit="$(git -C "$root" rev-parse HEAD)"
export SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct "$commit")"
# A release made by hand: UTC and a UTF-8 locale; --check's second build sets others.
export TZ="${TZ:-UTC}" LC_ALL="${LC_ALL:-C.UTF-8}"
jobs="${RELEASE_JOBS:-2}"
name="wheelview-$version"
rm -rf "$work" && mkdir -p "$work" "$dist"

echo "== release $version of ${commit:0:7} into $dist"
echo "== the source"
git -C "$root" archive --format=tar --prefix="$name/" "$commit" | xz -9 -T1 >"$dist/$name.tar.xz"
mkdir "$work/source"
tar -C "$work/source" -xf "$dist/$name.tar.xz"
source="$work/source/$name"

# The Debian packages' times are the changelog entry's, as dpkg derives them when
# SOURCE_DATE_EPOCH is not set: what Debian's own builds of the same source would use.
echo "== the Debian source package and package ($((SECONDS - started)) s so far)"
(cd "$source" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -F -uc -us -J"$jobs" >"$work/deb.log" 2>&1) ||
  { tail -n 40 "$work/deb.log"; exit 1; }
echo "== the Debian package for arm64, cross-built ($((SECONDS - started)) s so far)"
(cd "$source" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -b -aarm64 -uc -us -J"$jobs" >"$work/deb-arm64.log" 2>&1) ||
  { tail -n 40 "$work/deb-arm64.log"; exit 1; }
debs=("wheelview_$version.dsc" "wheelview_$version.tar.xz")
for arch in amd64 arm64; do debs+=("wheelview_${version}_$arch.deb" "wheelview-dbgsym_${version}_$arch.deb"); done
# Each build's record of its tools and environment, for whoever rebuilds it: it holds the
# checksums of the packages it made, and the date and environment of its build, so it is the one
# file of a release that differs from one build to the next (and is not in SHA256SUMS).
buildinfo=("wheelview_${version}_amd64.buildinfo" "wheelview_${version}_arm64.buildinfo")
for file in "${debs[@]}" "${buildinfo[@]}"; do cp "$work/source/$file" "$dist/"; done
artifacts=("$name.tar.xz" "${debs[@]}")

if [[ -z "$linux" ]]; then
  echo "== the Windows program ($((SECONDS - started)) s so far)"
  windows="$work/windows"
  BUILD_DIR="$windows" "$source/scripts/build-windows.sh" -DWHEELVIEW_TESTS=OFF >"$work/windows.log" 2>&1 ||
    { tail -n 40 "$work/windows.log"; exit 1; }
  exe="$windows/app/wheelview.exe"
  notices="$work/THIRD-PARTY-NOTICES.txt"
  "$source/packaging/third-party-notices.sh" "$(find "$windows/deps" -maxdepth 1 -type d -name 'libjpeg-turbo-*')" >"$notices"

  echo "== the installer and the zip"
  "$source/packaging/windows-artifacts.sh" "$exe" "$notices" "$version" "$dist"
  artifacts+=("$name-x64.msi" "$name-windows-x64.zip")
fi

(cd "$dist" && sha256sum "${artifacts[@]}" >SHA256SUMS)
echo "== release $version: $((SECONDS - started)) s"
(cd "$dist" && ls -l "${artifacts[@]}" SHA256SUMS)

if [[ -n "$check" ]]; then
  # What reproducible-builds.org varies between two builds: the date (a year and a month later,
  # through libfaketime), the build path and its length, the parallelism (-j1 against -j2), the
  # umask, the locale, the time zone (14 hours east of UTC), and the order in which directories
  # list their entries (the build folder seen through disorderfs, shuffled).
  echo "== the same release again, varied: a new clone, a later date, another build path, -j1, umask 077, LC_ALL=C, UTC+14, shuffled directories"
  varied="$(mktemp -d)"
  second="$varied/second clone, in a folder whose path is longer"
  # Its build folder holds no space: Debian's tools map a build path away only then.
  shuffled="$varied/shuffled-build"
  # The second release goes on every exit (what differs is in compare-releases.sh's report); the
  # first stays after a fault, as above.
  trap 'status=$?; umount "$shuffled" 2>/dev/null || true; rm -rf "$varied"
        [[ -n "${RELEASE_BUILD_DIR:-}" || $status -ne 0 ]] || rm -rf "$work"' EXIT
  git clone -q --no-hardlinks "$root" "$second"
  git -C "$second" checkout -q "$commit"
  mkdir "$varied/build" "$shuffled"
  disorderfs --quiet --shuffle-dirents=yes --multi-user=yes "$varied/build" "$shuffled" >/dev/null
  (umask 077 && DIST_DIR="$second/dist" RELEASE_BUILD_DIR="$shuffled/of-another-path-length/release" \
    RELEASE_JOBS=1 LC_ALL=C TZ=Etc/GMT-14 faketime -f "+398d" "$second/scripts/release.sh" $linux)
  umount "$shuffled"
  "$root/packaging/compare-releases.sh" "$dist" "$second/dist" "${artifacts[@]}" SHA256SUMS
fi
