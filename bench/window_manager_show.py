"""How soon wheelview's window shows under each window manager, beside xmessage in the same run.

For openbox, xfwm4, fluxbox, icewm and none, in one Xvfb each, wheelview and xmessage are launched
in turns, and each launch is timed from just before the start to the moment its window is
viewable (polled with xwininfo). Prints the medians, the ratio and whether the goal (wheelview
within 1.2 x xmessage's time) is met. Then wheelview's launch to first frame without a window
manager and under one that announces itself and answers nothing (tests/e2e's
silent_window_manager), fastest of the runs each: an answer waited for, however short the bound,
shows in every launch (goal: less than 120 ms apart). The goals are reported, not enforced: a
shared machine is too noisy to fail on. Exits 1 only when a window never shows.

    python3 bench/window_manager_show.py BUILD_DIR [--runs N]
"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import xharness as xh  # noqa: E402

WINDOW_MANAGERS = ["openbox", "xfwm4", "fluxbox", "icewm", None]
GOAL = 1.2
SILENT_GOAL_MS = 120


def visible_window(session, instance):
    """The id of a viewable window whose WM_CLASS instance is the given one, or None (xmessage
    sets no _NET_WM_PID to search by)."""
    for window in session.run(["xdotool", "search", "--onlyvisible", "--classname", f"^{instance}$"],
                              check=False).split():
        if "IsViewable" in session.run(["xwininfo", "-id", window], check=False):
            return window
    return None


def time_to_show(session, command):
    started = time.monotonic()
    process = session.spawn(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        xh.wait_until(lambda: visible_window(session, os.path.basename(command[0])), f"a window of {command[0]}")
        return (time.monotonic() - started) * 1000
    finally:
        session._end(process)
        session.processes.remove(process)


def first_frames(session, runs):
    frames = []
    for _ in range(runs):
        launch = xh.TimedLaunch(session)
        frames.append(launch.frame_ms)
        if launch.end() != 0:
            raise SystemExit("wheelview ended with an error")
    return frames


def silent_window_manager_delay(runs):
    with xh.XSession() as session:
        alone = first_frames(session, runs)
        silent = session.spawn([xh.helper_path("silent_window_manager")], stdout=subprocess.PIPE)
        if silent.stdout.readline() != b"ready\n":
            raise SystemExit("silent_window_manager did not start")
        managed = first_frames(session, runs)
    delay = min(managed) - min(alone)
    verdict = "met" if delay < SILENT_GOAL_MS else "MISSED"
    print(f"launch to first frame, fastest of {runs}: {min(alone):.1f} ms without a window manager, "
          f"{min(managed):.1f} ms with one that answers nothing (+{delay:.1f} ms, goal < {SILENT_GOAL_MS} ms): "
          f"{verdict}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    os.environ["WHEELVIEW"] = os.path.join(os.path.abspath(args.build), "app", "wheelview")
    os.environ["WHEELVIEW_E2E_HELPERS"] = os.path.join(os.path.abspath(args.build), "tests", "e2e")
    programs = {"wheelview": [xh.program_path()], "xmessage": ["xmessage", "-center", "WheelView"]}
    print(f"{'window manager':<16}{'wheelview':>12}{'xmessage':>12}{'ratio':>8}   goal <= {GOAL}")
    for name in WINDOW_MANAGERS:
        with xh.XSession(window_manager=name or False) as session:
            times = {program: [] for program in programs}
            for _ in range(args.runs):
                order = list(programs)
                random.shuffle(order)
                for program in order:
                    times[program].append(time_to_show(session, programs[program]))
            ours, peer = statistics.median(times["wheelview"]), statistics.median(times["xmessage"])
            verdict = "met" if ours <= GOAL * peer else "MISSED"
            print(f"{name or 'none':<16}{ours:>10.1f}ms{peer:>10.1f}ms{ours / peer:>8.2f}   {verdict}")
    silent_window_manager_delay(args.runs)


if __name__ == "__main__":
    main()
