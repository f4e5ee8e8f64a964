#!/usr/bin/env bash
# Installs, on Debian 12 as root, what building, running and testing WheelView need and the
# machine lacks. Installs nothing when everything is there. With --windows it also installs what
# the Windows build and its tests under Wine need.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  libx11-dev libxext-dev libxrandr-dev libxi-dev libjpeg62-turbo-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # a display without a screen, a window manager, and the tools the tests drive it with
  xvfb openbox xdotool x11-utils x11-xserver-utils x11-apps imagemagick fonts-dejavu-core python3
  # the other window managers the end-to-end tests run the program under
  xfwm4 fluxbox icewm dbus-bin
  # validators of the installed desktop files
  desktop-file-utils appstream libxml2-utils
  # the viewers bench/startup.sh measures wheelview beside
  feh nsxiv
  # fuzzing (clang with libFuzzer and the sanitizers' runtimes), and XTest for the soak's driver
  clang libclang-rt-14-dev libxtst-dev
  # the message box's text on every backend (fontconfig finds the font, FreeType draws it)
  libfontconfig-dev libfreetype-dev
  # the Wayland backend (libwayland, the protocols' XML for wayland-scanner, libdecor's title
  # bars, xkbcommon for keymaps), and the headless compositors, screenshot tool, IPC client and
  # virtual keyboard its tests drive; sway's Xwayland for the X11 window's fine scrolling; KWin
  # for fractional scales, with its title bars and the D-Bus client its scripting is reached through
  libwayland-dev wayland-protocols libdecor-0-dev libdecor-0-plugin-1-cairo libxkbcommon-dev sway weston grim wtype
  xwayland kwin-wayland kwin-style-breeze qdbus-qt5
)

update_done=""

# The Windows program (scripts/build-windows.sh, scripts/test-windows.sh): the mingw-w64 cross
# compilers, nasm for libjpeg-turbo's SIMD code, dpkg-dev to unpack Debian's source package of
# libjpeg-turbo, googletest's sources, Wine to run the results, and a PE reader for the checks.
# `apt-get source` needs deb-src entries: one for each configured suite is added, once.
if [[ "${1:-}" == --windows ]]; then
  packages+=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    nasm dpkg-dev googletest wine wine64 python3-pefile
  )
  if ! grep -Eqs '^(Types:.*\bdeb-src\b|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
    echo "install-deps: adding deb-src entries for the configured suites"
    entries="$(for list in /etc/apt/sources.list.d/*.sources; do
      [[ -e "$list" ]] && sed 's/^Types: deb$/Types: deb-src/' "$list" && echo
    done)"
    lines="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n 's/^deb /deb-src /p' || true)"
    [[ -z "$entries" ]] || echo "$entries" >/etc/apt/sources.list.d/wheelview-deb-src.sources
    [[ -z "$lines" ]] || echo "$lines" >/etc/apt/sources.list.d/wheelview-deb-src.list
    apt-get update -qq
    update_done=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [[ -n "$update_done" ]] || apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
