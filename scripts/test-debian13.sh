#!/usr/bin/env bash
# The Debian 13 stage: a fresh minimal Debian 13 system made by mmdebstrap (as the packaging stage
# makes its Debian 12 one), this tree bound into it read-only, and there what the test command's
# first step does here: install-deps.sh, the build with warnings as errors, and every ctest test
# (the unit tests, the end-to-end tests in Xvfb under each window manager, the install check),
# then the Wayland stage on the same build, against Debian 13's sway, weston, KWin and mutter,
# and the Windows stage with that build as its host build, under Debian 13's Wine.
#
# usage: test-debian13.sh [BUILD_DIR]
# The system is made in BUILD_DIR-debian13 (default build-debian13) and removed when the stage
# ends. Its mounts are made in a mount namespace of the stage's own and its processes run in a PID
# namespace of their own, so that neither outlives the stage, however it ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
work="$build-debian13"
system="$work/system"
started=$EPOCHSECONDS
# Debian 13 with its updates, as a user's system has it.
sources=("deb http://deb.debian.org/debian trixie main" "deb http://deb.debian.org/debian trixie-updates main"
         "deb http://deb.debian.org/debian-security trixie-security main")

# Run in the namespaces: the system's mounts, then the steps in it. /tmp and /dev/shm are its own
# (Xvfb's lock files and shared memory), /dev the machine's devices, /proc its PID namespace's.
# The compositors want no more: each runs in a runtime folder of the harness's own, KWin and
# mutter on a session bus of their own, all rendering in software.
inside() {
  local system="$1" root="$2"
  mount -t proc proc "$system/proc"
  mount --bind /dev "$system/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$system/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$system/tmp"
  mkdir -p "$system/src"
  mount --bind "$root" "$system/src"
  mount -o remount,bind,ro "$system/src"
  in_system() {
    chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
      ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} "$@"
  }
  echo "== Debian 13: install-deps ($((EPOCHSECONDS - started)) s so far)"
  in_system /src/scripts/install-deps.sh --windows  # in one step, the Windows stage's packages too
  echo "== Debian 13: build ($((EPOCHSECONDS - started)) s so far)"
  in_system env BUILD_DIR=/build /src/scripts/build.sh -DWHEELVIEW_WERROR=ON
  echo "== Debian 13: ctest ($((EPOCHSECONDS - started)) s so far)"
  in_system sh -c 'cd /build && ctest --output-on-failure --timeout 300'
  echo "== Debian 13: Wayland ($((EPOCHSECONDS - started)) s so far)"
  in_system /src/scripts/test-wayland.sh /build
  echo "== Debian 13: Windows ($((EPOCHSECONDS - started)) s so far)"
  in_system env BUILD_DIR=/build-windows HOST_BUILD_DIR=/build /src/scripts/test-windows.sh
}

namespaces=""
leave() {
  # The namespaces end with their first process: killed, it takes the others and the mounts along.
  if [[ -n "$namespaces" ]] && kill -0 "$namespaces" 2>/dev/null; then
    kill -KILL "$namespaces"
    wait "$namespaces" 2>/dev/null || true
  fi
  # Never into a mount left behind (none is made outside the namespace; a bound source tree
  # would be this machine's own filesystem, which --one-file-system does not stop at).
  if findmnt -rn -o TARGET | grep -q "^$system\(/\|$\)"; then
    echo "test-debian13: mounts left under $system: not removed" >&2
    return 1
  fi
  rm -rf --one-file-system "$work"
}
trap leave EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

"$root/scripts/install-deps.sh"
rm -rf --one-file-system "$work" && mkdir -p "$work"
echo "== Debian 13: a minimal system"
mmdebstrap --quiet --mode=root --variant=minbase trixie "$system" "${sources[@]}"

export started
export -f inside
# exec: $! is then unshare itself, whose end ends the namespaces (--kill-child).
(exec unshare --mount --pid --fork --kill-child bash -c 'set -euo pipefail; inside "$@"' bash "$system" "$root") &
namespaces=$!
wait "$namespaces"
namespaces=""
echo "== Debian 13 stage: $((EPOCHSECONDS - started)) s"
