#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests, the
# end-to-end tests in Xvfb and the install check; then the unit and end-to-end tests again on a
# build with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets (every corpus
# replayed, then FUZZ_SECONDS, default 15, of fuzzing each), the Wayland stage in a headless
# compositor, the Windows program cross-built and tested under Wine, the arm64 program
# cross-built and tested under emulation, the build, its unit, end-to-end and Wayland tests and the
# Windows program under that release's Wine on a fresh Debian 13 system (scripts/test-debian13.sh),
# the packaging stage (scripts/test-packaging.sh), and the benchmarks once, briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"

echo "== build and test"
BUILD_DIR="$build" "$root/scripts/build.sh" -DWHEELVIEW_WERROR=ON
(cd "$build" && ctest --output-on-failure --timeout 300)

echo "== unit and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer"
BUILD_DIR="$build-sanitize" "$root/scripts/build.sh" -DWHEELVIEW_WERROR=ON -DWHEELVIEW_SANITIZE=ON -DWHEELVIEW_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 "$build-sanitize/tests/unit/unit_tests" --gtest_brief=1
(cd "$build-sanitize" && ctest -L e2e --output-on-failure --timeout 300)

"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-15}"

echo "== the native Wayland window in a headless compositor"
"$root/scripts/test-wayland.sh" "$build"

echo "== the Windows program: cross-built, and tested under Wine"
BUILD_DIR="$build-windows" HOST_BUILD_DIR="$build" "$root/scripts/test-windows.sh"

BUILD_DIR="$build-arm64" HOST_BUILD_DIR="$build" "$root/scripts/test-arm64.sh"

echo "== Debian 13: the build, the unit, the end-to-end, the Wayland and the Windows tests on a fresh system"
"$root/scripts/test-debian13.sh" "$build"

# --- packaging: the release's Linux artifacts made twice and compared, lintian, the Debian
# package installed, run and purged on minimal Debian 12 and 13 chroots, and the Windows installer
# (with the Windows stage's executable) installed, upgraded, run and removed under Wine.
echo "== packaging"
"$root/scripts/test-packaging.sh" "$build"
# --- end of packaging

echo "== benchmark, once"
"$root/bench/run.sh" "$build" --benchmark_repetitions=1
"$root/bench/startup.sh" "$build" --runs 3 --idle 2
python3 "$root/bench/window_manager_show.py" "$build" --runs 3
