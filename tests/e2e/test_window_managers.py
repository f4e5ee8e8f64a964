"""The program under the window managers people run, and under none: the frame (as each one
publishes it in _NET_FRAME_EXTENTS) centred on the work area left beside a docked panel, the
picture shown, the wheel turning the title, and closing by the window manager's own alt+F4 (a
WM_DELETE_WINDOW without one) ending with exit code 0. A window manager that never answers a
frame request does not hold the first frame back."""

import subprocess
import unittest

import xharness as xh

# None: no window manager.
WINDOW_MANAGERS = ["openbox", "xfwm4", "fluxbox", "icewm", "mutter", "kwin_x11", None]
# The docked panel's width: every window manager's work area starts right of it.
DOCK = 100


class WindowManagers(unittest.TestCase):
    def test_frame_centred_picture_shown_and_closed(self):
        for name in WINDOW_MANAGERS:
            with self.subTest(name or "none"), xh.XSession(window_manager=name or False, dock=DOCK) as session:
                # Waited for: a window manager may publish the whole screen before it has read the dock.
                area_x, area_y, area_w, area_h = xh.wait_until(
                    lambda: (area := session.workarea())[0] == DOCK and area,
                    "a work area right of the dock") if name else (0, 0, *session.screen)
                program = session.launch()
                client = program.wait_viewable()
                self.assertEqual((client.width, client.height), xh.CLIENT_96)
                left = right = top = bottom = 0
                if name:
                    left, right, top, bottom = xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS")
                    self.assertGreater(top, 0, "a title bar")
                frame_w, frame_h = client.width + left + right, client.height + top + bottom
                centred = (area_x + (area_w - frame_w) // 2, area_y + (area_h - frame_h) // 2)
                # Polled: fluxbox tells the frame only when it maps the window, which then moves once.
                xh.wait_until(lambda: ((g := program.geometry()).x - left, g.y - top) == centred,
                              f"the {frame_w}x{frame_h} frame at {centred} on the work area "
                              f"{(area_x, area_y, area_w, area_h)}", deadline=5)

                xh.wait_for_picture(program.screenshot, deadline=5)
                program.turn_wheel(4)
                program.turn_wheel(5)

                window = str(program.window())
                if name:
                    # A harmless key first: the first keys after a window manager starts may pass
                    # it by. Not `key --window`: that leaves the keys held once the window closes.
                    session.run(["xdotool", "windowactivate", "--sync", window, "key", "shift"])
                    session.run(["xdotool", "key", "alt+F4"])
                else:
                    session.run([xh.helper_path("send_close"), window])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")

    def test_a_window_manager_that_never_answers_does_not_hold_the_first_frame_back(self):
        # The first frame comes although no answer ever does: TimedLaunch fails when the picture
        # never appears. How soon, against no window manager, is bench/window_manager_show.py's
        # figure.
        with xh.XSession() as session:
            silent = session.spawn([xh.helper_path("silent_window_manager")], stdout=subprocess.PIPE)
            self.assertEqual(silent.stdout.readline(), b"ready\n")
            launch = xh.TimedLaunch(session)
            print(f"\nlaunch to first frame under a window manager that answers nothing: {launch.frame_ms:.1f} ms")
            self.assertEqual(launch.end(), 0, "the program's exit code")


if __name__ == "__main__":
    unittest.main()
