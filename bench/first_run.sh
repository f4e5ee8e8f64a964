#!/usr/bin/env bash
# A new user's first `./scripts/run.sh`, timed: a fresh Debian 12 system in a chroot holding only
# what a fresh machine comes with (build-essential, cmake, ninja-build, git, python3) and a clone
# of this repository's COMMIT, where run.sh installs its packages, builds and runs the program.
# Prints the wall time (goal: under 60 s, packages included), the processor time, and where the
# time went (bench/first_run_split.py reads the processes' start and end from strace).
#
#   bench/first_run.sh [COMMIT]      (default HEAD; as root, with network access to Debian's mirror)
#
# WORK (default /tmp/wheelview-first-run) keeps the base system's tarball between runs (made once,
# a few minutes, not part of the figure); the chroot is made anew from it each run and removed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
commit="$(git -C "$root" rev-parse "${1:-HEAD}")"
work="${WORK:-/tmp/wheelview-first-run}"
base="$work/base.tar"
system="$work/chroot"
mkdir -p "$work"

if [[ ! -s "$base" ]]; then
  echo "first_run: making the base system (once): $base"
  mmdebstrap --quiet --mode=root --variant=minbase --include=build-essential,cmake,ninja-build,git,python3 \
    bookworm "$base.part" "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main"
  mv "$base.part" "$base"
fi

mounts=(proc sys dev/pts dev)
leave() {
  for m in "${mounts[@]}"; do mountpoint -q "$system/$m" && umount "$system/$m"; done
  # Never into a mount left behind: --one-file-system.
  rm -rf --one-file-system "$system"
}
trap leave EXIT
leave
mkdir -p "$system"
tar -xf "$base" -C "$system"
cp /etc/resolv.conf "$system/etc/resolv.conf"
git clone --quiet --no-checkout "$root" "$system/root/wheelview"
git -C "$system/root/wheelview" checkout --quiet "$commit"
mount -t proc proc "$system/proc"
mount -t sysfs sysfs "$system/sys"
mount --bind /dev "$system/dev"
mount --bind /dev/pts "$system/dev/pts"

echo "first_run: $(git -C "$root" log -1 --format='%h %s' "$commit" | cut -c1-90)"
echo "first_run: load before: $(cut -d' ' -f1-3 /proc/loadavg)"
trace="$work/trace.log"
# Only execve is stopped at (seccomp), so the trace costs the build little.
strace -f --seccomp-bpf -e trace=execve -q -ttt -s 64 -o "$trace" \
  /usr/bin/time -f "%e %U %S" -o "$work/time.txt" \
  chroot "$system" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 bash -c 'cd /root/wheelview && ./scripts/run.sh' | sed 's/^/  run.sh: /'
read -r wall user sys <"$work/time.txt"
echo "first_run: load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
echo "first_run: downloaded $(du -sm "$system/var/cache/apt/archives" | cut -f1) MB in" \
  "$(find "$system/var/cache/apt/archives" -name '*.deb' | wc -l) packages"
python3 "$here/first_run_split.py" "$trace" "$wall" "$user" "$sys"
