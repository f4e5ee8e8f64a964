#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree: exactly the expected
# files, icons of the right size and format, and the desktop entry and AppStream metainfo accepted
# by their validators. Also checks the Windows manifest and the configured resource script, which
# are not installed on this platform but ship in the same release.
#
# usage: check_install.sh <build dir> <source dir> <version>
set -u
build=$1 source=$2 version=$3
id=org.wheelview.WheelView
exe=wheelview

failures=0 checks=0
pass() { checks=$((checks + 1)); echo "ok:   $*"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL: $*"; }
check() {  # check <description> <command...>
  local what=$1; shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

for tool in cmake desktop-file-validate appstreamcli xmllint od; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"; exit 1
fi

# --- the tree: every expected file, and nothing else --------------------------------------------
sizes="16 24 32 48 256"
expected=(bin/$exe share/applications/$id.desktop share/metainfo/$id.metainfo.xml)
for s in $sizes; do expected+=("share/icons/hicolor/${s}x${s}/apps/$id.png"); done
check "installed files are exactly: ${expected[*]}" \
  diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort)
check "bin/$exe is executable" test -x "$prefix/bin/$exe"

# --- icons: PNG signature, then IHDR width, height, bit depth 8, colour type 6 (RGBA) -----------
png_header() { od -An -tu1 -N26 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
be32() { echo "$(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255))"; }
for s in $sizes; do
  icon=$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png
  [ -f "$icon" ] || { fail "icon ${s}x${s} missing"; continue; }
  check "icon ${s}x${s} is ${s} px 8-bit RGBA" \
    test "$(png_header "$icon")" = "137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 $(be32 $s) $(be32 $s) 8 6"
done

# --- desktop entry ---------------------------------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
check "desktop-file-validate accepts $id.desktop" desktop-file-validate "$desktop"
for line in "Type=Application" "Name=WheelView" "Exec=$exe" "Icon=$id" "Terminal=false" \
            "Categories=Graphics;Viewer;" "StartupWMClass=$id"; do
  check "desktop entry has $line" grep -qFx -- "$line" "$desktop"
done
check "desktop entry has a Comment" grep -qE '^Comment=.+' "$desktop"

# --- AppStream metainfo ----------------------------------------------------------------------------
metainfo=$prefix/share/metainfo/$id.metainfo.xml
check "appstreamcli validate accepts $id.metainfo.xml" appstreamcli validate --no-net "$metainfo"
xpath() { xmllint --xpath "$1" "$2" 2>/dev/null; }
expect_xpath() {  # expect_xpath <file> <label> <xpath> <expected string value>
  local got; got=$(xpath "string($3)" "$1")
  if [ "$got" = "$4" ]; then pass "$(basename "$1"): $2 = '$4'"; else fail "$(basename "$1"): $2 is '$got', expected '$4'"; fi
}
expect_xpath "$metainfo" "/component/@type" "/component/@type" "desktop-application"
expect_xpath "$metainfo" "/component/id" "/component/id" "$id"
expect_xpath "$metainfo" "/component/name" "/component/name" "WheelView"
expect_xpath "$metainfo" "/component/metadata_license" "/component/metadata_license" "CC0-1.0"
expect_xpath "$metainfo" "/component/project_license" "/component/project_license" "MIT"
expect_xpath "$metainfo" "/component/launchable[@type='desktop-id']" "/component/launchable[@type='desktop-id']" "$id.desktop"
expect_xpath "$metainfo" "/component/releases/release[1]/@version" "/component/releases/release[1]/@version" "$version"
expect_xpath "$metainfo" "count(/component/content_rating)" "count(/component/content_rating)" "1"
check "metainfo has a summary, a description and a developer name" \
  test "$(xpath 'boolean(/component/summary[normalize-space()] and /component/description/p and /component/developer/name[normalize-space()])' "$metainfo")" = true
check "metainfo release has a date" \
  grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' <<<"$(xpath 'string(/component/releases/release[1]/@date)' "$metainfo")"

# --- the program id agrees everywhere ---------------------------------------------------------------
check "VERSIONINFO's ProgramID (wheelview/Version.h) is $id" \
  grep -qF "ProgramId[] = \"$id\"" "$build/generated/wheelview/Version.h"

# --- Windows manifest (namespaces checked by URI) ----------------------------------------------------
manifest=$source/assets/wheelview.manifest
check "wheelview.manifest is well-formed XML" xmllint --noout "$manifest"
asm_v1="urn:schemas-microsoft-com:asm.v1"
asm_v3="urn:schemas-microsoft-com:asm.v3"
el() { echo "*[local-name()='$1' and namespace-uri()='$2']"; }
expect_xpath "$manifest" "manifestVersion" "/$(el assembly $asm_v1)/@manifestVersion" "1.0"
expect_xpath "$manifest" "dpiAware" "//$(el windowsSettings $asm_v3)/$(el dpiAware http://schemas.microsoft.com/SMI/2005/WindowsSettings)" "true/pm"
expect_xpath "$manifest" "dpiAwareness" "//$(el windowsSettings $asm_v3)/$(el dpiAwareness http://schemas.microsoft.com/SMI/2016/WindowsSettings)" "PerMonitorV2"
controls="//$(el dependency $asm_v1)/$(el dependentAssembly $asm_v1)/$(el assemblyIdentity $asm_v1)"
expect_xpath "$manifest" "common controls type" "$controls/@type" "win32"
expect_xpath "$manifest" "common controls name" "$controls/@name" "Microsoft.Windows.Common-Controls"
expect_xpath "$manifest" "common controls version" "$controls/@version" "6.0.0.0"
expect_xpath "$manifest" "common controls processorArchitecture" "$controls/@processorArchitecture" "*"
expect_xpath "$manifest" "common controls publicKeyToken" "$controls/@publicKeyToken" "6595b64144ccf1df"
expect_xpath "$manifest" "common controls language" "$controls/@language" "*"
level="//$(el trustInfo $asm_v3)/$(el security $asm_v3)/$(el requestedPrivileges $asm_v3)/$(el requestedExecutionLevel $asm_v3)"
expect_xpath "$manifest" "requestedExecutionLevel level" "$level/@level" "asInvoker"
expect_xpath "$manifest" "requestedExecutionLevel uiAccess" "$level/@uiAccess" "false"
compat="//$(el compatibility urn:schemas-microsoft-com:compatibility.v1)/$(el application urn:schemas-microsoft-com:compatibility.v1)"
expect_xpath "$manifest" "number of supportedOS" "count($compat/$(el supportedOS urn:schemas-microsoft-com:compatibility.v1))" "5"
for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
          4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
          8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
  expect_xpath "$manifest" "supportedOS {$os}" "count($compat/$(el supportedOS urn:schemas-microsoft-com:compatibility.v1)[@Id='{$os}'])" "1"
done

# --- Windows resource script, as configured ----------------------------------------------------------
rc=$build/assets/wheelview.rc
commas=$(tr . , <<<"$version")
for line in "MAINICON ICON \"wheelview.ico\"" "1 24 \"wheelview.manifest\"" "FILEVERSION $commas" \
            "PRODUCTVERSION $commas" "FILETYPE VFT_APP" "BLOCK \"040904E4\"" \
            "VALUE \"FileDescription\", \"WheelView\"" "VALUE \"FileVersion\", \"$version\"" \
            "VALUE \"ProgramID\", \"$id\"" "VALUE \"ProductName\", \"WheelView\"" \
            "VALUE \"ProductVersion\", \"$version\"" "VALUE \"Translation\", 0x0409, 1252"; do
  check "wheelview.rc has: $line" grep -qF -- "$line" "$rc"
done
check "wheelview.rc has no unreplaced @variables@" bash -c "! grep -q '@[A-Z_]*@' '$rc'"
for file in wheelview.ico wheelview.manifest; do
  check "the resource script's $file is in assets/" test -f "$source/assets/$file"
done

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
