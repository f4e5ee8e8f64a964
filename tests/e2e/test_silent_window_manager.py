"""A window manager that announces itself and then answers nothing holds the first frame back
not at all: the program never asks it for anything it would wait on (the frame extents before the
map), so nothing but the program's own work stands before that frame."""

import subprocess
import unittest

import xharness as xh


class SilentWindowManager(unittest.TestCase):
    def test_the_first_frame_waits_for_no_answer(self):
        with xh.XSession() as session:
            silent = session.spawn([xh.helper_path("silent_window_manager")], stdout=subprocess.PIPE, bufsize=0)
            self.assertEqual(xh.next_line(silent.stdout, "the window manager's announcement"), "ready")
            launch = xh.TimedLaunch(session)  # fails when the picture never appears
            print(f"\nlaunch to first frame under a window manager that answers nothing: {launch.frame_ms:.1f} ms")
            # A request of our own after the first frame, for window 0: the window manager reports
            # requests in the order the server took them, so any of the program's comes first.
            session.run([xh.helper_path("request_frame_extents"), "0"])
            self.assertEqual(xh.next_line(silent.stdout, "the window manager's report of our request"),
                             "frame extents asked for 0x0", "the first request the window manager was sent")
            self.assertEqual(launch.end(), 0, "the program's exit code")


if __name__ == "__main__":
    unittest.main()
