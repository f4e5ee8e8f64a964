#!/usr/bin/env bash
# Prints the Windows installer's product version for a release's version (major.minor.build.0 ->
# major.minor.build), or refuses the release. Windows Installer compares only the first three
# fields of a product version, so 1.0.0.1 over 1.0.0.0 would install beside it instead of
# replacing it: a release's fourth field stays 0. Its limits: major and minor up to 255, build
# up to 65535.
#
# usage: installer-version.sh <major.minor.build.revision>
set -euo pipefail
version=${1:?usage: installer-version.sh <major.minor.build.revision>}
refuse() { echo "installer-version: release $version: $*" >&2; exit 1; }
[[ "$version" =~ ^([0-9]{1,5})\.([0-9]{1,5})\.([0-9]{1,5})\.([0-9]{1,5})$ ]] || refuse "not four numbers of up to five digits"
major=$((10#${BASH_REMATCH[1]})) minor=$((10#${BASH_REMATCH[2]})) build=$((10#${BASH_REMATCH[3]})) revision=$((10#${BASH_REMATCH[4]}))
((revision == 0)) || refuse "the fourth field is $revision: Windows Installer would not tell it from $major.$minor.$build.0 (raise the third field instead)"
((major <= 255 && minor <= 255)) || refuse "Windows Installer takes at most 255 for the first two fields"
((build <= 65535)) || refuse "Windows Installer takes at most 65535 for the third field"
echo "$major.$minor.$build"
