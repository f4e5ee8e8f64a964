"""Start-up figures, measured and printed for the log: launch to mapped window, launch to the first
painted frame, peak memory. first_frame_timer forks the program itself and looks at two pixels of
its window every millisecond, so the figures are good to about a millisecond. They are not asserted
(the machine's load decides them); what is checked is that the first frame shows the picture and
that every run ends cleanly."""

import statistics
import unittest

import xharness as xh


class StartupFigures(unittest.TestCase):
    RUNS = 5

    def test_launch_to_first_frame(self):
        mapped, painted, peaks = [], [], []
        with xh.XSession() as session:
            for _ in range(self.RUNS):
                launch = xh.TimedLaunch(session)
                pid, map_ms, frame_ms = launch.pid, launch.map_ms, launch.frame_ms
                peaks.append(xh.peak_rss_kib(pid))
                # The whole first frame, checked against the decoded picture.
                window = session.run(["xdotool", "search", "--pid", str(pid)]).split()[0]
                image = session.screenshot(window)
                self.assertIsNone(xh.stretch_mismatch(image))
                self.assertEqual(launch.end(), 0, "the program's exit code")
                mapped.append(map_ms)
                painted.append(frame_ms)
        print(f"\nlaunch to mapped window: {self.ms(mapped)}")
        print(f"launch to first frame: {self.ms(painted)}")
        print(f"peak RSS (VmHWM): median {statistics.median(peaks) / 1024:.1f} MiB, "
              f"all {[round(p / 1024, 1) for p in peaks]} MiB")

    @staticmethod
    def ms(values):
        return f"median {statistics.median(values):.1f} ms, min {min(values):.1f} ms, all {values} ms"


if __name__ == "__main__":
    unittest.main()
