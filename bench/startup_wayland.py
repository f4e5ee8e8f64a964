"""Start-up under Wayland: wheelview beside the Wayland floor (a bare client that decodes the same
picture into one wl_shm buffer), in a headless sway and, where it is installed, a headless KWin.

Each program is launched many times in one compositor, the launches shuffled together. A launch is
timed from just before the fork to its first frame: the first commit of a surface after a buffer
was attached, read from libwayland's protocol log (WAYLAND_DEBUG stamps each request with the wall
clock). The logging costs every client a little, so both figures are bounds from above. Peak
memory is VmHWM once the frame is committed. Prints the medians and the ratio to the floor; the
goal is reported, not enforced.
"""

import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "wayland"))
import wlharness as wl  # noqa: E402  (the headless compositors the Wayland tests run)

FLOOR = "floor (bare Wayland)"
DEADLINE_S = 15.0


def configure_wait_ms(log):
    """How long the compositor took to answer a client's first commit (the window's initial state)
    with the first configure, which the first frame waits for; None before that answer."""
    committed = None
    for line in log.splitlines():
        match = re.match(r"\[\s*(\d+\.\d+)\]\s+(-> wl_surface@\d+\.commit\(\)|xdg_surface@\d+\.configure\()", line)
        if not match:
            continue
        stamp = float(match.group(1))
        if match.group(2).startswith("->"):
            committed = stamp if committed is None else committed
        elif committed is not None:
            return stamp - committed
    return None


def launch(session, argv):
    """(first frame ms, peak RSS KiB, the configure's wait ms) of one launch, or why no frame came
    (a string)."""
    with tempfile.TemporaryFile() as log:
        launched = wl.debug_clock_ms()
        process = subprocess.Popen(argv, env=session.env(WAYLAND_DEBUG="1"), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=log, start_new_session=True)
        try:
            end = time.monotonic() + DEADLINE_S
            while time.monotonic() < end and process.poll() is None:
                log.seek(0)
                text = wl.debug_log_as_1_21(log.read().decode(errors="replace"))
                committed = wl.first_commit_ms(text)
                if committed is not None:
                    with open(f"/proc/{process.pid}/status") as status:
                        peak = int(status.read().partition("VmHWM:")[2].split()[0])
                    return wl.debug_clock_since(launched, committed), peak, configure_wait_ms(text)
                time.sleep(0.001)
            log.seek(0)
            tail = log.read().decode(errors="replace").splitlines()[-3:]
            ended = "still running" if process.poll() is None else f"exit status {process.returncode}"
            return f"no frame in {DEADLINE_S:.0f} s ({ended}); its log ended: " + " | ".join(tail)
        finally:
            if process.poll() is None:
                os.kill(process.pid, signal.SIGTERM)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def measure(compositor, programs, runs):
    """{name: [(frame ms, peak KiB)]} and [(name, why)] for the launches that showed nothing."""
    results = {name: [] for name in programs}
    failed = []
    with wl.Session(compositor) as session:
        for argv in programs.values():  # once each, unmeasured: libraries and the picture in the cache
            launch(session, argv)
        order = [name for name in programs for _ in range(runs)]
        random.shuffle(order)
        for name in order:
            result = launch(session, programs[name])
            if isinstance(result, str):
                failed.append((name, result))
            else:
                results[name].append(result)
    return results, failed


def report(compositor, results):
    print(f"\n  {compositor}: {'program':<24} {'first frame ms':>15} {'(min..max)':>16} {'peak RSS MiB':>13}"
          f" {'of it, the configure awaited ms':>32}")
    frame = {}
    for name, runs in results.items():
        if not runs:
            continue
        frames = [r[0] for r in runs]
        frame[name] = statistics.median(frames)
        print(f"  {'':<{len(compositor) + 1}} {name:<24} {frame[name]:15.1f} {min(frames):7.1f}..{max(frames):<7.1f}"
              f" {statistics.median([r[1] for r in runs]) / 1024:13.1f}"
              f" {statistics.median([r[2] for r in runs if r[2] is not None] or [float('nan')]):32.1f}")
    if "wheelview" in frame and FLOOR in frame:
        ratio = frame["wheelview"] / frame[FLOOR]
        print(f"  {'':<{len(compositor) + 1}} first frame: wheelview / Wayland floor {ratio:8.2f}"
              f"  (goal <= 1.05: {'met' if ratio <= 1.05 else 'MISSED'})")
    for baseline in (name for name in frame if name.startswith("baseline") and "wheelview" in frame):
        print(f"  {'':<{len(compositor) + 1}} first frame: wheelview / {baseline} "
              f"{frame['wheelview'] / frame[baseline]:11.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (wheelview and startup_floor_wayland built)")
    parser.add_argument("--runs", type=int, default=15, help="launches of each program (default 15)")
    parser.add_argument("--baseline", metavar="PROGRAM", action="append", default=[],
                        help="another wheelview executable (an older build) to launch among the others; repeatable")
    args, _ = parser.parse_known_args()  # bench/startup.sh hands on the X11 figures' options too

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    wheelview = os.path.join(args.build, "app", "wheelview")
    floor = os.path.join(args.build, "bench", "startup_floor_wayland")
    for needed in (wheelview, floor):
        if not os.access(needed, os.X_OK):
            sys.exit(f"startup: {needed} is missing; build wheelview and startup_floor_wayland first")
    scratch = tempfile.mkdtemp(prefix="wheelview-startup-")
    picture = os.path.join(scratch, "picture.jpg")
    shutil.copyfile(os.path.join(root, "assets", "picture.jpg"), picture)
    os.chmod(scratch, 0o755)  # sway's clients run as root, but its folder is another user's
    programs = {"wheelview": [wheelview], FLOOR: [floor, picture]}
    for number, baseline in enumerate(args.baseline, 1):
        programs[f"baseline {number}"] = [os.path.abspath(baseline)]
    compositors = ["sway"] + (["kwin"] if os.access(wl.KWIN, os.X_OK) else [])

    print(f"\nWayland start-up, {args.runs} launches of each interleaved at random per compositor (scale 1);"
          f" launch to the first committed buffer (WAYLAND_DEBUG)")
    failed = []
    try:
        for compositor in compositors:
            results, missed = measure(compositor, programs, args.runs)
            report(compositor, results)
            failed += [(name, compositor, why) for name, why in missed]
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for name, compositor, why in failed:
        print(f"\n{name} in {compositor}: {why}")
    # The figures are reported, not enforced; a wheelview that shows nothing is a fault, a peer
    # that once shows nothing (a reference, not what is tested) only leaves its figure thinner.
    return 1 if any(name == "wheelview" for name, _, _ in failed) else 0


if __name__ == "__main__":
    sys.exit(main())
