"""The native Wayland window in a headless mutter, GNOME's compositor, which draws no title bars:
the program loads libdecor, whose title bar carries the close button. The picture is read from
mutter's screen cast of its monitor (PipeWire), also at 125 % and 150 % (mutter 48), the pointer
and the wheel are mutter's own,
driven through its remote-desktop session, and the window's title and the pointer's place in it
are read from the program's Wayland protocol log (WAYLAND_DEBUG): what the program asked of
mutter and what mutter told it."""

import unittest

import wlharness as wl
from wlharness import xh

LEFT_BUTTON = 272  # BTN_LEFT of linux/input-event-codes.h


class Mutter(unittest.TestCase):
    def test_title_bar_picture_wheel_and_close(self):
        # mutter's remote input and screen cast (through D-Bus and PipeWire) can fail a session
        # with nothing amiss on the program's side: a call never answered, a cast without frames.
        # Only those are tried again in a fresh session; anything the program did wrong fails at once.
        wl.in_fresh_sessions(self, self.one_session)

    def test_picture_at_fractional_scales(self):
        # mutter places the window on whole pixels of its monitor: the cast shows the buffer as drawn.
        if wl.mutter_release() == "43":
            self.skipTest("mutter 43 gives no fractional scale")
        for scale, dpi in ((1.25, 120), (1.5, 144)):
            with self.subTest(scale=scale):
                wl.in_fresh_sessions(self, self.picture_at, scale, xh.client_size_at(dpi))

    def picture_at(self, scale, client):
        with wl.Session("mutter", scale=scale) as session:
            frames_before = session.cast_frames
            program = session.launch()

            def client_area():
                monitor = session.cast_screenshot()
                found = monitor and wl.find_picture(monitor, client)
                return found and wl.crop(monitor, *found, *client)
            try:
                xh.wait_for_picture(client_area, f"the picture at {client[0]}x{client[1]} in mutter's screen cast",
                                    deadline=3 * xh.DEADLINE)
            except AssertionError:
                if session.cast_frames == frames_before:
                    raise wl.MutterServiceFailure("mutter's screen cast sent no frame since the program started")
                raise

    def one_session(self):
        with wl.Session("mutter") as session:
            frames_before = session.cast_frames
            program = session.launch(WAYLAND_DEBUG="1")

            def window():
                if program.process.poll() is not None:
                    raise AssertionError(f"the program exited with {program.process.returncode}")
                shown = wl.WindowProtocol(program.log())
                return shown.frame and shown.titles and shown
            # From here the window may still be opening (mutter's animation): the search for the
            # client area starts inside it.
            shown = xh.wait_until(window, "the window's title and first frame")
            self.assertEqual(shown.titles, [xh.TITLE.encode()])
            self.assertEqual(shown.frame, xh.CLIENT_96, "the client area at 96 DPI")
            self.assertTrue(wl.maps_library(program.pid, "libdecor-cairo"), "libdecor's title bar plugin")

            # The picture fills exactly the client area, found on the monitor with the pointer.
            session.wait_cast_picture(program, frames_before,
                                      xh.stretch_mismatch)

            # One notch each way, as mutter's wheel sends it (value120 and the discrete axis): each
            # sets one title, the one of its direction.
            for steps, expected in ((1, xh.WHEEL_DOWN_TITLE), (-1, xh.WHEEL_UP_TITLE)):
                set_before = len(wl.WindowProtocol(program.log()).titles)
                session.remote_desktop(f"wheel {steps}")
                titles = xh.wait_until(lambda: (t := wl.WindowProtocol(program.log()).titles)[set_before:] and t,
                                       f"a title after the wheel's {steps:+d}")
                self.assertEqual(titles[set_before:], [expected], f"the title of a {steps:+d} notch")
            self.assertEqual(wl.WindowProtocol(program.log()).titles,
                             [xh.TITLE.encode(), xh.WHEEL_DOWN_TITLE, xh.WHEEL_UP_TITLE], "one title for each notch")

            # libdecor's close button: the title bar's right end, above the client area.
            width, height = xh.CLIENT_96
            left, top = session.remote_pointer[0] - width // 2, session.remote_pointer[1] - height // 2
            session.remote_desktop(f"move {left + width - 12} {top - 12}")
            session.remote_desktop(f"button {LEFT_BUTTON} down")
            session.remote_desktop(f"button {LEFT_BUTTON} up")
            xh.assert_clean_exit(self, program)


if __name__ == "__main__":
    unittest.main()
