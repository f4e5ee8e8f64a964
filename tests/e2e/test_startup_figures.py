"""Start-up figures, measured and printed for the log: launch to mapped window, launch to the first
painted frame, peak memory. first_frame_timer forks the program itself and looks at two pixels of
its window every millisecond, so the figures are good to about a millisecond. They are not asserted
(the machine's load decides them); what is checked is that the first frame shows the picture and
that every run ends cleanly."""

import os
import signal
import statistics
import subprocess
import unittest

import xharness as xh


class StartupFigures(unittest.TestCase):
    RUNS = 5

    def test_launch_to_first_frame(self):
        mapped, painted, peaks = [], [], []
        with xh.XSession() as session:
            for _ in range(self.RUNS):
                timer = session.spawn([xh.helper_path("first_frame_timer"), xh.program_path()],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                line = timer.stdout.readline().decode()
                fields = line.split()
                self.assertEqual(len(fields), 3, f"first_frame_timer said {line!r}")
                pid, map_ms, frame_ms = int(fields[0]), float(fields[1]), float(fields[2])
                self.assertGreaterEqual(map_ms, 0, "the window was never mapped")
                self.assertGreaterEqual(frame_ms, map_ms, "the picture never appeared")
                with open(f"/proc/{pid}/status") as status:
                    peaks.append(int(status.read().partition("VmHWM:")[2].split()[0]))
                # The whole first frame, checked against the decoded picture.
                window = session.run(["xdotool", "search", "--pid", str(pid)]).split()[0]
                image = xh.parse_xwd(session.run(["xwd", "-id", window, "-silent"], binary=True))
                self.assertIsNone(xh.stretch_mismatch(image))
                os.kill(pid, signal.SIGTERM)
                self.assertEqual(timer.wait(timeout=xh.DEADLINE), 0, "the program's exit code")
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
