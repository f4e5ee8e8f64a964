"""Where the time of a first run went, from an strace of it (strace -f -ttt -e trace=execve):
each program's start (its execve) and end (its process's exit).

    first_run_split.py TRACE WALL USER SYS     (the last three from /usr/bin/time, in seconds)

The phases of scripts/run.sh, each from the first program that marks it to the next phase's:
packages (apt-get update; the download; dpkg unpacking and configuring), CMake's configure, the
build (with its count of compiler runs and links), and the run under Xvfb."""

import os
import re
import sys

LINE = re.compile(r"^(\d+) +(\d+\.\d+) (.*)$")


def programs(trace):
    """[(start, end, name, arguments text)] of every program run, in order of start."""
    running = {}  # pid -> [(start, name, arguments)] of the programs it ran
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
                done += [(start, when, name, arguments) for start, name, arguments in running.pop(pid, [])]
                continue
            else:
                continue
            # A script's interpreter (env, then bash) runs in the script's process: each program a
            # process ran lasts until the process ends.
            running.setdefault(pid, []).append(started)
    last = max([end for _, end, _, _ in done], default=0.0)
    done += [(start, last, name, arguments) for images in running.values() for start, name, arguments in images]
    return sorted(done)


def first(runs, test):
    return next((run for run in runs if test(run)), None)


def main():
    trace, wall, user, system = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    runs = programs(trace)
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
    steps = [r for r in runs if r[2] == "install-deps.sh"]
    for step in steps:
        inside = [r for r in runs if step[0] <= r[0] <= step[1]]
        update = first(inside, lambda r: r[2] == "apt-get" and '"update"' in r[3])
        install = first(reversed(inside), lambda r: r[2] == "apt-get" and '"install"' in r[3])
        unpack = first(inside, lambda r: r[2] == "dpkg" and "--unpack" in r[3] and install and r[0] > install[0])
        while_building = configure_start is not None and step[1] > configure_start
        phase(f"packages{' (while building)' if while_building else ''}{'' if install else ' (none missing)'}",
              step[0], step[1])
        if update:
            phase("  apt-get update", update[0], update[1])
        if install:
            phase("  download", install[0], unpack[0] if unpack else install[1])
            phase("  unpack and configure", unpack[0] if unpack else None, install[1])
    phase("cmake configure", configure_start, build[0] if build else None)
    if build:
        compiles = [r for r in runs if build[0] <= r[0] <= build[1] and r[2] in ("cc1plus", "cc1")]
        links = [r for r in runs if build[0] <= r[0] <= build[1] and r[2] == "ld"]
        phase("build", build[0], build[1], f"   ({len(compiles)} compiler runs, {len(links)} links)")
    phase("run", display[0] if display else None, end)


main()
