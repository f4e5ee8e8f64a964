"""Where the time of a first run went, from an strace of it (strace -f -ttt -e trace=execve):
each program's start (its execve) and end (its exit, or the next execve in the same process).

    first_run_split.py TRACE WALL USER SYS     (the last three from /usr/bin/time, in seconds)

The phases of scripts/run.sh, each from the first program that marks it to the next phase's:
packages (apt-get update; the download; dpkg unpacking and configuring), CMake's configure, the
build (with the processor seconds of its compiles and links), and the run under Xvfb."""

import collections
import os
import re
import sys

LINE = re.compile(r"^(\d+) +(\d+\.\d+) (.*)$")


def programs(trace):
    """[(start, end, name, arguments text)] of every program run, in order of start."""
    running = {}  # pid -> [start, name, arguments]
    pending = {}  # pid -> (start, name, arguments) of an execve not yet returned
    done = []
    with open(trace, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = LINE.match(line.rstrip("\n"))
            if not match:
                continue
            pid, when, text = int(match.group(1)), float(match.group(2)), match.group(3)
            if text.startswith("execve("):
                path = text.split('"')[1]
                if text.endswith("<unfinished ...>"):
                    pending[pid] = (when, os.path.basename(path), text)
                    continue
                if not text.endswith("= 0"):
                    continue
                started = (when, os.path.basename(path), text)
            elif text.startswith("<... execve resumed>"):
                started = pending.pop(pid, None)
                if started is None or not text.endswith("= 0"):
                    continue
            elif text.startswith("+++"):
                if pid in running:
                    start, name, arguments = running.pop(pid)
                    done.append((start, when, name, arguments))
                continue
            else:
                continue
            if pid in running:  # the process's former program ends where the new one starts
                start, name, arguments = running.pop(pid)
                done.append((start, started[0], name, arguments))
            running[pid] = list(started)
    last = max([end for _, end, _, _ in done], default=0.0)
    done += [(start, last, name, arguments) for start, name, arguments in running.values()]
    return sorted(done)


def first(runs, test):
    return next((run for run in runs if test(run)), None)


def main():
    trace, wall, user, system = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    runs = programs(trace)
    begin = runs[0][0]
    end = max(run[1] for run in runs)
    configure = first(runs, lambda r: r[2] == "cmake" and '"-S"' in r[3])
    build = first(runs, lambda r: r[2] == "cmake" and '"--build"' in r[3])
    display = first(runs, lambda r: r[2] == "Xvfb")

    print(f"first run: {wall:.1f} s wall (goal: under 60 s), {user + system:.1f} s of processor time"
          f" ({user:.1f} user, {system:.1f} system)")

    def phase(name, start, stop, detail=""):
        if start is not None and stop is not None:
            print(f"  {name:<28} {stop - start:6.1f} s{detail}")

    configure_start = configure[0] if configure else None
    updates = [r for r in runs if r[2] == "apt-get" and '"update"' in r[3]]
    installs = [r for r in runs if r[2] == "apt-get" and '"install"' in r[3]]
    if not installs:
        phase("packages (none missing)", begin, configure_start)
    for number, install in enumerate(installs):
        update = first(reversed(updates), lambda r: r[0] < install[0])
        unpack = first(runs, lambda r: r[2] == "dpkg" and "--unpack" in r[3] and r[0] > install[0])
        while_building = configure_start is not None and install[0] > configure_start
        start = update[0] if update else install[0]
        phase(f"packages{' (while building)' if while_building else ''}",
              begin if number == 0 else start, configure_start if number == 0 else install[1])
        if update:
            phase("  apt-get update", update[0], install[0])
        phase("  download", install[0], unpack[0] if unpack else install[1])
        phase("  unpack and configure", unpack[0] if unpack else None, install[1])
    phase("cmake configure", configure_start, build[0] if build else None)
    if build:
        inside = [r for r in runs if build[0] <= r[0] <= build[1]]
        seconds = collections.defaultdict(float)
        count = collections.Counter()
        for start, stop, name, _ in inside:
            kind = {"cc1plus": "compile", "cc1": "compile", "as": "assemble", "ld": "link",
                    "collect2": None, "ar": "archive"}.get(name, "other" if name not in ("g++", "c++", "gcc", "cc", "ninja", "cmake", "sh") else None)
            if kind:
                seconds[kind] += stop - start
                count[kind] += 1
        detail = ", ".join(f"{kind} {seconds[kind]:.1f} s in {count[kind]}" for kind in
                           ("compile", "assemble", "link", "archive", "other") if count[kind])
        phase("build", build[0], build[1], f"   (process seconds: {detail})")
        slowest = sorted(((stop - start, r[3]) for r in inside if r[2] == "cc1plus" for start, stop in [r[:2]]),
                         reverse=True)[:5]
        for seconds_taken, arguments in slowest:
            source = re.findall(r'"([^"]+\.(?:cpp|c))"', arguments)
            print(f"      {seconds_taken:5.1f} s  {source[0] if source else arguments[:60]}")
    phase("run", display[0] if display else None, end)


main()
