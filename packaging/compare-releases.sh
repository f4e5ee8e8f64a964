#!/usr/bin/env bash
# Compares two releases file by file; for each file that differs, diffoscope says how (the first
# 200 lines of its report; the whole of it is kept beside the second release).
#
# usage: compare-releases.sh <first dist> <second dist> <file>...
set -uo pipefail
first=$1 second=$2
shift 2
differ=0
for file in "$@"; do
  if cmp -s "$first/$file" "$second/$file"; then
    echo "identical: $file ($(stat -c %s "$first/$file") bytes, sha256 $(sha256sum <"$first/$file" | cut -c1-16)…)"
  else
    differ=$((differ + 1))
    echo "DIFFERENT: $file"
    report="$second/$file.diffoscope.txt"
    diffoscope --text "$report" "$first/$file" "$second/$file" >/dev/null 2>&1
    head -n 200 "$report"
  fi
done
if ((differ)); then
  echo "compare-releases: $differ of $# files differ"
  exit 1
fi
echo "compare-releases: all $# files identical"
