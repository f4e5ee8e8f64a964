#!/usr/bin/env bash
# Installs, on Debian 12 or 13 as root, what WheelView needs and the machine lacks; installs
# nothing when everything is there. Never changes the machine's apt configuration. Where the
# releases differ, apt is asked what this one has, never a table of release names.
#
#   install-deps.sh            building, running and testing (what ./scripts/test.sh needs)
#   install-deps.sh --build    building the program only
#   install-deps.sh --run      building it and running it here (./scripts/run.sh): with no display,
#                              also Xvfb and xdotool; on Wayland, also libdecor's title-bar plugin
#   install-deps.sh --windows  also the Windows build and its tests under Wine
#   install-deps.sh --release  also the Debian package, the installer, the zip and their checks
#   install-deps.sh --arm64    also the cross build for 64-bit ARM and its tests under emulation:
#                              adds arm64 as a dpkg architecture (multiarch) for its libraries
#
# Options combine: release.sh takes --release --arm64, as a release holds the arm64 package.
set -euo pipefail

# Building the program (scripts/run.sh builds it alone).
build_packages=(
  g++ cmake ninja-build pkg-config
  libx11-dev libxext-dev libxrandr-dev libxi-dev libjpeg62-turbo-dev libpng-dev
  # the message box's text on every backend (fontconfig finds the font, FreeType draws it)
  libfontconfig-dev libfreetype-dev fonts-dejavu-core
  # the Wayland backend: libwayland, the protocols' XML for wayland-scanner, libdecor's header,
  # xkbcommon for keymaps
  libwayland-dev wayland-protocols libdecor-0-dev libxkbcommon-dev
  # the keymaps themselves: the unit tests compile the us one
  xkb-data
)
# Running it with no display (scripts/run.sh): a display without a screen, a wheel turn, and
# Python, which writes Xvfb's screen as a PNG file.
headless_packages=(xvfb xdotool python3)
# libdecor's plugin, which draws the title bar where a Wayland compositor draws none: the program
# loads libdecor at run time, only then.
title_bar_packages=(libdecor-0-plugin-1-cairo)

packages=(
  "${build_packages[@]}" "${headless_packages[@]}" "${title_bar_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  # a window manager, and the tools the tests drive the display with
  openbox x11-utils x11-xserver-utils x11-apps python3
  # the other window managers the end-to-end tests run the program under
  xfwm4 fluxbox icewm dbus-bin
  # GNOME's and KDE's window managers on X11, each run in Xvfb under its own D-Bus session bus
  mutter kwin-x11
  # a PNG decoder to read back the screenshot run.sh writes
  imagemagick
  # validators of the installed desktop files
  desktop-file-utils appstream libxml2-utils
  # the maker of the Debian 13 stage's system, and of the packaging stage's Debian 12 one
  mmdebstrap
  # the viewers bench/startup.sh measures wheelview beside
  feh nsxiv
  # fuzzing (clang with libFuzzer and the sanitizers' runtimes, whose package is named after
  # clang's version: the release's default clang depends on its own), and XTest for the soak's
  # driver
  clang libclang-rt-dev libxtst-dev
  # the headless compositors, screenshot tool, IPC client and virtual keyboard the Wayland tests
  # drive; sway's Xwayland for the X11 window's fine scrolling; KWin for fractional scales, with
  # its title bars and the D-Bus client its scripting is reached through
  sway weston grim wtype
  xwayland kwin-wayland kwin-style-breeze qdbus-qt5
  # GNOME's compositor on Wayland (mutter, above): the test's remote-desktop client is built on
  # sd-bus; the screen cast it reads the picture from goes through PipeWire, linked by
  # WirePlumber, and is taken by GStreamer's PipeWire source (its pixels converted to RGB by the
  # base plugins)
  libsystemd-dev pipewire-bin wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
)

# The Windows program (scripts/build-windows.sh, scripts/test-windows.sh): the mingw-w64 cross
# compilers, nasm for libjpeg-turbo's SIMD code, dpkg-dev to unpack Debian's source package of
# libjpeg-turbo, googletest's sources, Wine to run the results, and a PE reader for the checks.
# Wine's 64-bit loader is enough, on Debian 12's Wine 8 as on Debian 13's Wine 10: every program is
# 64-bit, so neither wine32 nor i386 as a dpkg architecture. Nor the fonts Wine recommends: it
# finds the system's through fontconfig (fonts-dejavu-core, above).
windows_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  nasm dpkg-dev googletest wine wine64 python3-pefile
)

# The release (scripts/release.sh) and its checks (scripts/test-packaging.sh): Debian's package
# tools and lintian, wixl for the installer (msitools to read it back, olefile to pin what wixl
# takes from the clock or at random), a shortcut reader,
# diffoscope to explain a difference between two releases, hardening-check (devscripts) to read
# the package's binary, and the tools that vary the check's second build (faketime, disorderfs).
release_packages=(
  debhelper dpkg-dev fakeroot lintian wixl msitools python3-olefile zip xz-utils
  liblnk-utils diffoscope-minimal devscripts faketime disorderfs
)

# The arm64 program (scripts/build-arm64.sh, scripts/test-arm64.sh) and package: Debian's cross
# toolchain, the target's libraries through multiarch (the program's, XTest for the e2e helpers
# built beside it, and the C++ runtime, whose shared library the package's dependencies are read
# from), googletest's sources for its unit tests, and qemu's user-mode emulator to run them.
arm64_packages=(
  crossbuild-essential-arm64 qemu-user googletest libstdc++6:arm64
  libx11-dev:arm64 libxext-dev:arm64 libxrandr-dev:arm64 libxi-dev:arm64 libxtst-dev:arm64
  libjpeg62-turbo-dev:arm64 libfontconfig-dev:arm64 libfreetype-dev:arm64
  libwayland-dev:arm64 libdecor-0-dev:arm64 libxkbcommon-dev:arm64
)

add_arm64=""
for option in "$@"; do
  case "$option" in
    --build) packages=("${build_packages[@]}") ;;
    --run)
      packages=("${build_packages[@]}")
      if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
        packages+=("${title_bar_packages[@]}")
      elif [[ -z "${DISPLAY:-}" ]]; then
        packages+=("${headless_packages[@]}")
      fi
      ;;
    --windows) packages+=("${windows_packages[@]}") ;;
    --release) packages+=("${windows_packages[@]}" "${release_packages[@]}") ;;
    --arm64) packages+=("${arm64_packages[@]}"); add_arm64=1 ;;
    *) echo "usage: $0 [--build | --run | --windows | --release] [--arm64]" >&2; exit 2 ;;
  esac
done

# Multiarch: dpkg learns the architecture, and the update below fetches its package lists from
# the machine's own sources.
if [[ -n "$add_arm64" ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "install-deps: adding arm64 as a foreign architecture"
  dpkg --add-architecture arm64
fi

# KWin 6 leaves its global shortcuts (its alt+F4) to a daemon of their own, a package the releases
# with KWin 5 lack (it has them built in): wanted where apt knows it, asked only while it is not
# installed. A fresh system has no package lists to ask: they are fetched first.
export DEBIAN_FRONTEND=noninteractive
if [[ " ${packages[*]} " == *" kwin-x11 "* ]] && ! dpkg-query -W -f='${Status}' kglobalacceld 2>/dev/null | grep -q "ok installed"; then
  compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null || apt-get -o DPkg::Lock::Timeout=600 update -qq
  if apt-cache show kglobalacceld >/dev/null 2>&1; then packages+=(kglobalacceld); fi
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  install_missing() {
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  }
  # From the package lists the machine has, fetched anew only when they are missing or too old
  # to install from: run.sh installs in two steps, and the second needs no second update.
  if ! install_missing 2>/dev/null; then
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    install_missing
  fi
fi
