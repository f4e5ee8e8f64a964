"""A window manager that announces itself and then answers nothing (silent_window_manager: it
neither frames nor places windows) holds the first frame back not at all: the program never asks
it for anything it would wait on (the frame extents before the map). And a frame published late,
as such a window manager might, moves the window only if the user has not moved it."""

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


    def test_a_frame_published_late(self):
        # The frame the test publishes: 2 pixels at the sides, 30 on top, 3 below. Centred on the
        # 1920 x 1080 screen (no work area published), a 952 x 620 frame has its corner at 484, 230;
        # with no window manager to frame the window, the client is put there.
        extents = "2, 2, 30, 3"
        # (how the window was placed before the frame came, the corner expected after)
        cases = [("centred by the program", None, (484, 230)),
                 ("moved by the user", (300, 200), (300, 200))]
        for name, moved_to, expected in cases:
            with self.subTest(name), xh.XSession() as session:
                silent = session.spawn([xh.helper_path("silent_window_manager")], stdout=subprocess.PIPE, bufsize=0)
                self.assertEqual(xh.next_line(silent.stdout, "the window manager's announcement"), "ready")
                program = session.launch()
                program.wait_size(*xh.CLIENT_96)
                xh.wait_for_picture(program.screenshot, "the first frame")
                window = str(program.window())
                if moved_to is not None:
                    session.run(["xdotool", "windowmove", window, *map(str, moved_to)])
                    xh.wait_until(lambda: ((g := program.geometry()).x, g.y) == moved_to, "the user's move")
                session.run(["xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set", "_NET_FRAME_EXTENTS",
                             extents])
                # A wheel step behind the frame: the program handles its events in order, so once the
                # title has changed, any move it made for the frame has reached the server.
                program.turn_wheel(4)
                geometry = program.geometry()
                self.assertEqual((geometry.x, geometry.y), expected, "the window's corner after the frame came")
                session.run([xh.helper_path("send_close"), window])
                self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
