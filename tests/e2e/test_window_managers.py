"""The program under the window managers people run, and under none: the frame (as each one
publishes it in _NET_FRAME_EXTENTS) centred on the work area left beside a docked panel, the
picture shown, the wheel turning the title, and closing by the window manager's own alt+F4 (a
WM_DELETE_WINDOW without one) ending with exit code 0. A window manager that never answers a
frame request does not hold the first frame back."""

import subprocess
import unittest

import xharness as xh

# The docked panel's width: every window manager's work area starts right of it.
DOCK = 100
# (window manager or None for none, the work area it publishes beside the dock (fluxbox's toolbar
# and icewm's task bar take the bottom), and for each frame its releases draw, Debian 12's first
# and then Debian 13's where its theme differs, the frame's extents (left, right, top, bottom) and
# the corner where the frame of the 948 x 587 client lands), worked out by hand: openbox's frame
# is 950 x 612, 100 + (1820 - 950) / 2 = 535, (1080 - 612) / 2 = 234; the odd pixel goes right
# and down.
WINDOW_MANAGERS = [
    ("openbox", (DOCK, 0, 1820, 1080), {(1, 1, 20, 5): (535, 234)}),
    ("xfwm4", (DOCK, 0, 1820, 1080), {(5, 5, 29, 5): (531, 229)}),     # 958 x 621: 862 / 2, 459 / 2
    ("fluxbox", (DOCK, 0, 1820, 1060), {(1, 1, 20, 4): (535, 224)}),   # 950 x 611: 870 / 2, 449 / 2
    ("icewm", (DOCK, 0, 1820, 1054), {(5, 5, 24, 5): (531, 219),       # 958 x 616: 862 / 2, 438 / 2
                                      (4, 4, 24, 4): (532, 219)}),     # 956 x 615: 864 / 2, 439 / 2
    ("mutter", (DOCK, 0, 1820, 1080), {(0, 0, 37, 0): (536, 228),      # 948 x 624: 872 / 2, 456 / 2
                                       (0, 0, 39, 0): (536, 227)}),    # 948 x 626: 872 / 2, 454 / 2
    ("kwin_x11", (DOCK, 0, 1820, 1080), {(0, 0, 41, 0): (536, 226),    # 948 x 628: 872 / 2, 452 / 2
                                         (1, 1, 36, 1): (535, 228)}),  # 950 x 624: 870 / 2, 456 / 2
    (None, None, {(0, 0, 0, 0): (486, 246)}),  # no work area published: the screen's, 972 / 2, 493 / 2
]


class WindowManagers(unittest.TestCase):
    def test_frame_centred_picture_shown_and_closed(self):
        for name, workarea, frames in WINDOW_MANAGERS:
            with self.subTest(name or "none"), xh.XSession(window_manager=name or False, dock=DOCK) as session:
                if name:
                    # Waited for: a window manager may publish the whole screen before it has read the dock.
                    xh.wait_until(lambda: session.workarea() == workarea, f"the work area {workarea}")
                program = session.launch()
                client = program.wait_viewable()
                self.assertEqual((client.width, client.height), xh.CLIENT_96)
                extents = xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS") if name else (0, 0, 0, 0)
                self.assertIn(extents, frames, "a frame of one of the releases the table knows")
                corner = frames[extents]
                left, right, top, bottom = extents
                # Polled: fluxbox tells the frame only when it maps the window, which then moves once.
                xh.wait_until(lambda: ((g := program.geometry()).x - left, g.y - top) == corner,
                              f"the frame with extents {extents} at {corner} on the work area {workarea or session.screen}",
                              deadline=5)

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

    def test_a_window_placed_on_purpose_is_not_moved_when_its_frame_is_told(self):
        # A window asks for its frame's corner itself: the corner that would centre its client on
        # the work area if it had no frame, for the window most likely to be taken for a centred
        # one and centred again. 948 x 587 beside the dock: 100 + 872 / 2 = 536 across; down,
        # the work area's height less 587, halved.
        for name, workarea, _ in WINDOW_MANAGERS:
            if not name:
                continue
            with self.subTest(name), xh.XSession(window_manager=name, dock=DOCK) as session:
                xh.wait_until(lambda: session.workarea() == workarea, f"the work area {workarea}")
                corner = (536, (workarea[3] - 587) // 2)
                program = session.launch([xh.helper_path("placed_window"), "948", "587", *map(str, corner)])
                program.wait_viewable()
                left, right, top, bottom = xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS")
                window = str(program.window())
                # The window has handled the frame's news, and asked for whatever it asks then.
                session.run([xh.helper_path("ping_window"), window])
                # A size asked for after that: once the window has it, the window manager has also
                # handled what the window asked for before.
                session.run(["xdotool", "windowsize", window, "950", "589"])
                geometry = program.wait_size(950, 589)
                self.assertEqual((geometry.x - left, geometry.y - top), corner,
                                 f"the frame {(left, right, top, bottom)} where it was asked for")
                session.run([xh.helper_path("send_close"), window])
                self.assertEqual(program.wait_exit(), 0)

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
