#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES.txt, which ships beside wheelview.exe: the copyright and licence texts
# of the code linked statically into it, as Debian ships them with the source packages it was
# built from: libjpeg-turbo (its own source package's debian/copyright, with upstream's
# LICENSE.md), GCC's runtime libraries (gcc-mingw-w64) and the mingw-w64 runtime (mingw-w64).
#
# usage: third-party-notices.sh <libjpeg-turbo source folder> > THIRD-PARTY-NOTICES.txt
set -euo pipefail
jpeg_source=${1:-}
# Named by path, never through cd: `cd ""` stays where the caller is, whose own files it would read.
for file in debian/changelog debian/copyright LICENSE.md; do
  if [[ -z "$jpeg_source" || ! -f "$jpeg_source/$file" ]]; then
    echo "third-party-notices: '$jpeg_source' is not libjpeg-turbo's unpacked source package (no $file)" >&2
    exit 1
  fi
done
jpeg_version="$(dpkg-parsechangelog -l "$jpeg_source/debian/changelog" -S Version)"
gcc_version="$(dpkg-query -W -f='${Version}' gcc-mingw-w64-base)"
mingw_version="$(dpkg-query -W -f='${Version}' mingw-w64-common)"

section() {  # section <title> <file>
  printf '\n\n%s\n%s\n\n' "$1" "$(printf '=%.0s' $(seq ${#1}))"
  cat "$2"
}

cat <<HEAD
Third-party notices for wheelview.exe
=====================================

wheelview.exe is WheelView (see LICENSE.txt) with the following code linked into it:

- libjpeg-turbo $jpeg_version, which decodes the picture. This software is based in
  part on the work of the Independent JPEG Group. Its licences are the IJG licence,
  the Modified (3-clause) BSD licence and the zlib licence (below).
- The GCC runtime libraries (libgcc, libstdc++), from gcc-mingw-w64 $gcc_version:
  the GNU General Public License, version 3, with the GCC Runtime Library Exception,
  version 3.1 (below).
- The mingw-w64 runtime (its C runtime start-up code and winpthreads), from
  mingw-w64 $mingw_version, under the licences listed below.

Their copyright and licence texts follow, as the Debian source packages they were built
from give them.
HEAD
section "libjpeg-turbo: LICENSE.md" "$jpeg_source/LICENSE.md"
section "libjpeg-turbo: Debian's copyright file" "$jpeg_source/debian/copyright"
section "GCC runtime libraries: Debian's copyright file (gcc-mingw-w64)" /usr/share/doc/gcc-mingw-w64-base/copyright
section "mingw-w64 runtime: Debian's copyright file (mingw-w64)" /usr/share/doc/mingw-w64-common/copyright
