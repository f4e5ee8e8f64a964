#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer),
# replays every corpus (the seeds the build writes, the inputs kept in fuzz/regressions/ and what
# earlier runs found), then fuzzes each target for a bounded time and prints its figures.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]     (default: 20 s, every target)
#
# FUZZ_BUILD_DIR picks the build folder (default build-fuzz/). The corpus a run grows is kept in
# <build>/fuzz/corpus/<target>/, so longer local runs carry on where the last one stopped; an
# input that fails is written to <build>/fuzz/artifacts/<target>/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-20}"
shift || true
targets=("$@")
((${#targets[@]})) || targets=(layout picture_data jpeg_decode layout_text)

echo "== fuzz targets: build"
# File by file, unlike the other builds: so each source is still shown to compile alone, with the
# includes it names, which a batch of files compiled together does not show.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DWHEELVIEW_FUZZ=ON -DWHEELVIEW_TESTS=OFF \
  -DWHEELVIEW_BENCH=OFF -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build "$build" --target fuzz_targets >"$build/fuzz-build.log" 2>&1 ||
  { tail -n 60 "$build/fuzz-build.log"; echo "fuzz targets: the build failed"; exit 1; }

# AddressSanitizer keeps 256 MiB of freed memory out of reuse by default, so every run touches
# fresh pages; one run frees far less than 16 MiB, which still catches a use after free within it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

# Mutations work on inputs of at most this many bytes; the seeds longer than that (the program's
# real picture and layout) are replayed whole first.
max_len=16384

for target in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$target"
  seeds="$build/fuzz/seeds/$target"
  corpus="$build/fuzz/corpus/$target"
  artifacts="$build/fuzz/artifacts/$target"
  regressions="$root/fuzz/regressions/$target"
  mkdir -p "$corpus" "$artifacts"
  dirs=("$seeds")
  [[ -d "$regressions" ]] && dirs+=("$regressions")
  dictionary=()
  [[ -f "$root/fuzz/$target.dict" ]] && dictionary=(-dict="$root/fuzz/$target.dict")
  log="$build/fuzz/$target.log"

  echo "== fuzz_$target: replay"
  "$exe" -runs=0 -artifact_prefix="$artifacts/" "$corpus" "${dirs[@]}" >"$log" 2>&1 ||
    { tail -n 40 "$log"; echo "fuzz_$target: an input of the corpus fails"; exit 1; }
  grep -E "^#[0-9]+[[:space:]]+DONE" "$log" || true

  echo "== fuzz_$target: ${seconds} s"
  "$exe" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -print_final_stats=1 "${dictionary[@]}" \
    -artifact_prefix="$artifacts/" "$corpus" "${dirs[@]}" >"$log" 2>&1 ||
    { tail -n 60 "$log"; echo "fuzz_$target: found a failing input (kept in $artifacts/)"; exit 1; }
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  echo "fuzz_$target: $executions executions, $per_second exec/s, corpus $(find "$corpus" -type f | wc -l) inputs, peak RSS $peak MiB"
done
