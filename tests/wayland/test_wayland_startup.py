"""Start-up figures under Wayland, printed for the log beside X11's from the same run: launch to
the first committed frame, and peak memory. They are not asserted (the machine's load decides
them); what is checked is that the frame shows the picture and that every run ends cleanly.

The frame's moment is read from libwayland's own protocol log (WAYLAND_DEBUG), which stamps each
request with the wall clock in milliseconds: the first commit of a surface after a buffer was
attached to it. The logging costs the program a little, so the figure is a bound from above."""

import os
import signal
import statistics
import unittest

import wlharness as wl
from wlharness import xh

RUNS = 5


class StartupFigures(unittest.TestCase):
    def test_launch_to_first_frame_beside_x11(self):
        frames, peaks = [], []
        with wl.Session() as session:
            for _ in range(RUNS):
                launched = wl.debug_clock_ms()
                program = session.launch(WAYLAND_DEBUG="1")
                xh.wait_for_picture(program.screenshot)
                peaks.append(program.peak_rss_kib())
                os.kill(program.pid, signal.SIGTERM)
                xh.assert_clean_exit(self, program)
                committed = wl.first_commit_ms(program.log())
                self.assertIsNotNone(committed, "no frame was committed")
                frames.append(round(wl.debug_clock_since(launched, committed), 1))

        x11_frames, x11_peaks = [], []
        with xh.XSession() as session:
            for _ in range(RUNS):
                launch = xh.TimedLaunch(session)
                x11_peaks.append(xh.peak_rss_kib(launch.pid))
                self.assertEqual(launch.end(), 0)
                x11_frames.append(launch.frame_ms)

        def mib(values):
            return f"median {statistics.median(values) / 1024:.1f} MiB"
        print(f"\nWayland (sway, scale 1): launch to first commit median {statistics.median(frames):.1f} ms, "
              f"all {frames} ms; peak RSS {mib(peaks)}")
        print(f"X11 (Xvfb): launch to first frame median {statistics.median(x11_frames):.1f} ms, "
              f"all {x11_frames} ms; peak RSS {mib(x11_peaks)}")


if __name__ == "__main__":
    unittest.main()
