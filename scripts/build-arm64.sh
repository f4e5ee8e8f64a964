#!/usr/bin/env bash
# Installs what is missing and cross-builds the program for 64-bit ARM Linux into BUILD_DIR
# (default: build-arm64/), writing BUILD_DIR/app/wheelview, with Debian's cross toolchain and
# arm64 libraries (scripts/install-deps.sh --arm64). Extra arguments go to CMake (for example
# -DWHEELVIEW_TESTS=OFF); BUILD_TARGETS, when set, builds only those targets.
#
# Two builds, each cached:
#   HOST_BUILD_DIR (default BUILD_DIR/host)  the build-time tools (layout compiler, icon embedder),
#                                            which run on this machine; test.sh passes its own build
#   BUILD_DIR                                the program and its tests, for aarch64-linux-gnu
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-arm64}"
"$root/scripts/install-deps.sh" --arm64

host="${HOST_BUILD_DIR:-$build/host}"
echo "build-arm64: the build-time tools, for this machine ($host)"
[[ -e "$host/CMakeCache.txt" ]] || cmake -S "$root" -B "$host" -G Ninja -DWHEELVIEW_TESTS=ON -DWHEELVIEW_BENCH=OFF >/dev/null
cmake --build "$host" --target layoutc embed_icon -j2

echo "build-arm64: the program, for arm64"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DWHEELVIEW_HOST_TOOLS_DIR="$host" -DWHEELVIEW_BENCH=OFF "$@" >/dev/null
# shellcheck disable=SC2086  # a list of target names
cmake --build "$build" -j2 ${BUILD_TARGETS:+--target $BUILD_TARGETS}
echo "build-arm64: $build/app/wheelview"
