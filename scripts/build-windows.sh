#!/usr/bin/env bash
# Installs what is missing and cross-builds the Windows program into BUILD_DIR (default:
# build-windows/), writing BUILD_DIR/app/wheelview.exe: one self-contained GUI executable with
# libjpeg-turbo and the C and C++ runtimes linked in. Extra arguments go to CMake (for example
# -DWHEELVIEW_TESTS=OFF).
#
# Three builds, each cached in BUILD_DIR:
#   deps/  libjpeg-turbo, static, from Debian's own source package of it
#   host/  the build-time tools (layout compiler, icon embedder), which run on this machine, and
#          the tests' helpers (scripts/test-windows.sh builds them there); HOST_BUILD_DIR
#          names another build for this machine to take them from (test.sh passes its own)
#   .      the program and its tests, for x86_64-w64-mingw32
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-windows}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
"$root/scripts/install-deps.sh" --windows

deps="$build/deps"
jpeg="$deps/jpeg"
if [[ ! -e "$jpeg/lib/libjpeg.a" ]]; then
  echo "build-windows: libjpeg-turbo from Debian's source package, static, for Windows"
  mkdir -p "$deps"
  rm -rf "$deps"/libjpeg-turbo-* "$deps"/libjpeg-turbo_* "$deps/jpeg-build"
  # Its deb-src entries come from a private sources list beside it, made from the machine's
  # deb entries: the machine's apt configuration is left as it is.
  apt_dir="$deps/apt"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
    >"$apt_dir/sources.list" || true
  for list in /etc/apt/sources.list.d/*.sources; do
    [[ -e "$list" ]] && { sed 's/^Types: deb$/Types: deb-src/' "$list"; echo; }
  done >"$apt_dir/sources.list.d/deb-src.sources"
  private_apt=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
               -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
  # A source without deb-src indexes (a third-party one) fails its part of the update; the
  # `apt-get source` that follows says so if Debian's own failed too.
  apt-get "${private_apt[@]}" update -qq >/dev/null 2>&1 || true
  (cd "$deps" && apt-get "${private_apt[@]}" source -qq libjpeg-turbo >/dev/null)
  source_dir="$(find "$deps" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
  cmake -S "$source_dir" -B "$deps/jpeg-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$jpeg" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON >/dev/null
  cmake --build "$deps/jpeg-build" --target jpeg-static -j2
  # The library and the libjpeg API's headers only: its command-line tools are not needed.
  mkdir -p "$jpeg/lib" "$jpeg/include"
  cp "$source_dir"/{jpeglib.h,jmorecfg.h,jerror.h} "$deps/jpeg-build/jconfig.h" "$jpeg/include/"
  cp "$deps/jpeg-build/libjpeg.a" "$jpeg/lib/"
fi

host="${HOST_BUILD_DIR:-$build/host}"
echo "build-windows: the build-time tools, for this machine ($host)"
[[ -e "$host/CMakeCache.txt" ]] || cmake -S "$root" -B "$host" -G Ninja -DWHEELVIEW_TESTS=ON -DWHEELVIEW_BENCH=OFF >/dev/null
cmake --build "$host" --target layoutc embed_icon -j2

echo "build-windows: the program, for Windows"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DWHEELVIEW_HOST_TOOLS_DIR="$host" -DWHEELVIEW_BENCH=OFF \
  -DJPEG_INCLUDE_DIR="$jpeg/include" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" "$@" >/dev/null
cmake --build "$build" -j2
echo "build-windows: $build/app/wheelview.exe"
