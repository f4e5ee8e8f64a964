"""Start-up figures of wheelview beside the viewers people use instead and beside a floor.

Every program shows the same picture (assets/picture.jpg, the bytes built into wheelview) in its
own Xvfb-backed window of the same size, wheelview's 948 x 587. Each is launched many times, the
launches shuffled together so that a busy neighbour slows every program alike, and each launch is
timed by first_frame_timer: from just before the fork to the first moment two pixels read back
from the window show the picture (the red cross at the centre over a blue corner). Peak memory is
the process's VmHWM at that moment. Then wheelview is left alone for a while and its processor ticks and wakeups counted.
Prints the medians, the ratios and whether each goal is met; exits 1 only when wheelview never
showed the picture. The goals are reported, not enforced: a shared machine is too noisy to fail on.
"""

import argparse
import os
import random
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import xharness as xh  # noqa: E402  (the idle counters, peak memory and first_frame_timer's figures the tests use)

SCREEN = "1920x1080x24"
CLIENT = (948, 587)  # wheelview's client area at 96 DPI
SETTLE_S = 0.5  # after the first frame, before idle counting starts: the last paint's replies


def start_xvfb():
    """A private Xvfb on a free display; returns (process, display name)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
                             "-screen", "0", SCREEN], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 10)
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            xvfb.kill()
            sys.exit("startup: Xvfb did not report its display number")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def jpeg_size(path):
    """(width, height) from the JPEG's frame header."""
    data = open(path, "rb").read()
    at = 2
    while at + 9 < len(data):
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return int.from_bytes(data[at + 7:at + 9], "big"), int.from_bytes(data[at + 5:at + 7], "big")
        at += 2 + length
    sys.exit(f"startup: no frame header in {path}")


def memory_at_peak(pid):
    """What wheelview's memory holds: the shared surface (its System V segment), the resident pages
    of the program's and its libraries' files, of them those of code (as far as it was touched or
    mapped around a touch), and the totals of smaps_rollup."""
    surface = files = code = 0
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:  # a mapping's header line
                path = " ".join(fields[5:])
                shm, in_file = path.startswith("/SYSV"), path.startswith("/") and not path.startswith("/SYSV")
                executable = in_file and "x" in fields[1]
            elif fields[0] == "Size:" and shm:
                surface += int(fields[1])
            elif fields[0] == "Rss:" and in_file:
                files += int(fields[1])
                code += int(fields[1]) if executable else 0
    rollup = {}
    with open(f"/proc/{pid}/smaps_rollup") as lines:
        for line in lines:
            fields = line.split()
            if len(fields) == 3 and fields[2] == "kB":
                rollup[fields[0].rstrip(":")] = int(fields[1])
    return {"surface": surface, "files": files, "code": code, **rollup}


class Launch:
    def __init__(self, mapped, frame, peak_kib, memory=None, idle=None):
        self.mapped, self.frame, self.peak_kib, self.memory, self.idle = mapped, frame, peak_kib, memory, idle


def launch(timer, argv, env, idle_s=0.0, look_closer=False):
    """One launch under first_frame_timer; None when the picture never appeared."""
    timed = subprocess.Popen([timer] + argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    figures = xh.first_frame_figures(timed.stdout.readline())
    pid = figures[0] if figures else 0
    try:
        if figures is None or figures[2] is None:
            return None
        result = Launch(figures[1], figures[2], xh.peak_rss_kib(pid))
        if look_closer:
            result.memory = memory_at_peak(pid)
        if idle_s > 0:
            time.sleep(SETTLE_S)
            before = xh.activity(pid)
            time.sleep(idle_s)
            after = xh.activity(pid)
            result.idle = (after[0] - before[0], after[1] - before[1])
        return result
    finally:
        if pid > 0:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        try:
            timed.wait(timeout=10)
        except subprocess.TimeoutExpired:
            timed.kill()
            timed.wait()


def median(values):
    return statistics.median(values) if values else float("nan")


def goal_line(what, value, goal, unit="", low_is_good=True):
    met = value <= goal if low_is_good else value >= goal
    print(f"  {what:<44} {value:8.2f}{unit}  (goal <= {goal:g}: {'met' if met else 'MISSED'})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (wheelview, first_frame_timer and startup_floor built)")
    parser.add_argument("--runs", type=int, default=15, help="launches of each program (default 15)")
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of idle counted (default 10)")
    parser.add_argument("--baseline", metavar="PROGRAM", action="append", default=[],
                        help="another wheelview executable (an older build) to launch among the others; repeatable")
    args = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    wheelview = os.path.join(args.build, "app", "wheelview")
    timer = os.path.join(args.build, "tests", "e2e", "first_frame_timer")
    floor = os.path.join(args.build, "bench", "startup_floor")
    for needed in (wheelview, timer, floor):
        if not os.access(needed, os.X_OK):
            sys.exit(f"startup: {needed} is missing; build wheelview, first_frame_timer and startup_floor first")
    peers = {name: shutil.which(name) for name in ("feh", "nsxiv")}
    if not all(peers.values()):
        sys.exit("startup: feh and nsxiv are needed (scripts/install-deps.sh installs them)")

    scratch = tempfile.mkdtemp(prefix="wheelview-startup-")
    picture = os.path.join(scratch, "picture.jpg")
    shutil.copyfile(os.path.join(root, "assets", "picture.jpg"), picture)
    width, height = jpeg_size(picture)
    # Every window of wheelview's client size: a viewer left to size itself shows another amount
    # of work (feh's own choice here is nearly the whole screen).
    size = f"{CLIENT[0]}x{CLIENT[1]}"
    programs = {
        "wheelview": [wheelview],
        "floor (bare Xlib)": [floor, picture],
        # The window filled: a letterbox (feh's --scale-down) would hide the blue corner.
        f"feh -g {size} --zoom fill": [peers["feh"], "-g", size, "--zoom", "fill", picture],
        f"nsxiv -g {size} -s F": [peers["nsxiv"], "-g", size, "-s", "F", picture],
    }
    for number, baseline in enumerate(args.baseline, 1):
        programs[f"baseline {number}"] = [os.path.abspath(baseline)]

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, HOME=scratch)
    launches = {name: [] for name in programs}
    failed = []
    try:
        for argv in programs.values():  # once each, unmeasured: libraries and the picture in the cache
            launch(timer, argv, env)
        order = [name for name in programs for _ in range(args.runs)]
        random.shuffle(order)
        for name in order:
            result = launch(timer, programs[name], env, look_closer=name == "wheelview")
            if result is None:
                failed.append(name)
            else:
                launches[name].append(result)
        idle = launch(timer, programs["wheelview"], env, idle_s=args.idle)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"\nStart-up, {args.runs} launches of each interleaved at random; Xvfb {SCREEN}, no window manager;"
          f" launch to first painted frame (two pixels read back every millisecond)")
    print(f"  {'program':<28} {'first frame ms':>15} {'(min..max)':>16} {'mapped ms':>10} {'peak RSS MiB':>13}")
    frame, peak = {}, {}
    for name, runs in launches.items():
        if not runs:
            continue
        frames = [r.frame for r in runs]
        frame[name], peak[name] = median(frames), median([r.peak_kib for r in runs]) / 1024
        print(f"  {name:<28} {frame[name]:15.1f} {min(frames):7.1f}..{max(frames):<7.1f}"
              f" {median([r.mapped for r in runs]):10.1f} {peak[name]:13.1f}")

    ours, floor_name = "wheelview", "floor (bare Xlib)"
    feh, nsxiv = (next(name for name in programs if name.startswith(viewer)) for viewer in ("feh", "nsxiv"))
    memories = [r.memory for r in launches[ours]]
    print("\nwheelview's memory at the first frame (medians, MiB):")
    if memories:
        def mib(key):
            return median([m.get(key, 0) for m in memories]) / 1024
        print(f"  resident {mib('Rss'):.1f}: anonymous {mib('Anonymous'):.1f} (in huge pages {mib('AnonHugePages'):.1f}),"
              f" shared surface {mib('surface'):.1f}, pages of the program's and libraries' files {mib('files'):.1f}"
              f" (code {mib('code'):.1f})")
    bitmap_mib = (width * 3 + 3) // 4 * 4 * height / 2 ** 20

    print("\nGoals (ratios of medians in this run):")
    if ours in frame and feh in frame:
        goal_line("first frame: wheelview / feh", frame[ours] / frame[feh], 0.30)
    if ours in frame and floor_name in frame:
        goal_line("first frame: wheelview / floor", frame[ours] / frame[floor_name], 1.05)
    if ours in peak and feh in peak:
        goal_line("peak RSS: wheelview / feh", peak[ours] / peak[feh], 0.60)
    if ours in frame and nsxiv in frame:
        print(f"  {'first frame, peak RSS: wheelview / nsxiv':<44} {frame[ours] / frame[nsxiv]:8.2f},"
              f" {peak[ours] / peak[nsxiv]:.2f}")
    for baseline in (name for name in frame if name.startswith("baseline") and ours in frame):
        print(f"  {f'first frame, peak RSS: wheelview / {baseline}':<44} {frame[ours] / frame[baseline]:8.2f},"
              f" {peak[ours] / peak[baseline]:.2f}")
    if ours in peak and memories:
        surface = median([m["surface"] for m in memories]) / 1024
        files = median([m["files"] for m in memories]) / 1024
        code = median([m["code"] for m in memories]) / 1024
        needed = bitmap_mib + surface + code
        print(f"  (what wheelview cannot do without: bitmap {bitmap_mib:.1f} + surface {surface:.1f}"
              f" + code {code:.1f} = {needed:.1f} MiB; read-only data of the files add {files - code:.1f})")
        goal_line("peak RSS / what wheelview cannot do without", peak[ours] / needed, 1.15)
        print(f"  {'  the same with the read-only data':<44} {peak[ours] / (needed + files - code):8.2f}")
    if idle is not None and idle.idle is not None:
        ticks, wakeups = idle.idle
        met = ticks == 0 and wakeups == 0
        print(f"  {f'idle {args.idle:g} s: processor ticks, wakeups':<44} {ticks:4d}, {wakeups:<4d}"
              f"  (goal 0 and 0: {'met' if met else 'MISSED'})")
    if failed:
        print(f"\nnever showed the picture: {', '.join(sorted(set(failed)))} ({len(failed)} launches)")
    # A peer that once shows nothing (a reference, not what is tested) only leaves its figure thinner.
    return 1 if "wheelview" in failed else 0


if __name__ == "__main__":
    sys.exit(main())
