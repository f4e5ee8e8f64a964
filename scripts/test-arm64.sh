#!/usr/bin/env bash
# The arm64 stage: cross-builds the program, its unit tests and the picture decoder for 64-bit
# ARM (scripts/build-arm64.sh), then runs them under qemu's user-mode emulator: the unit tests
# (every stretch path the emulated CPU has among them), and the program as an X11 client of a
# private Xvfb (tests/arm64). BUILD_DIR and HOST_BUILD_DIR as for scripts/build-arm64.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-arm64}"
started=$SECONDS
echo "== the arm64 program: cross-built, and tested under emulation"
BUILD_DIR="$build" BUILD_TARGETS="wheelview unit_tests decode_picture" "$root/scripts/build-arm64.sh"

# The arm64 dynamic loader and C library of Debian's cross toolchain; the program's other
# libraries are the multiarch ones that install-deps.sh --arm64 installed.
emulator="qemu-aarch64 -L /usr/aarch64-linux-gnu"
echo "== arm64: unit tests under emulation ($((SECONDS - started)) s so far)"
$emulator "$build/tests/unit/unit_tests" --gtest_brief=1

echo "== arm64: the program in Xvfb under emulation ($((SECONDS - started)) s so far)"
(cd "$root/tests/arm64" && WHEELVIEW="$build/app/wheelview" WHEELVIEW_EMULATOR="$emulator" \
  WHEELVIEW_ARM64_HELPERS="$build/tests/e2e" WHEELVIEW_SOURCE_DIR="$root" PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -m unittest -v test_arm64)
echo "== arm64 stage: $((SECONDS - started)) s"
