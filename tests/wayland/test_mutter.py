"""The native Wayland window in a headless mutter, GNOME's compositor, which draws no title bars:
the program loads libdecor, whose title bar carries the close button. The picture is read from
mutter's screen cast of its monitor (PipeWire), the pointer and the wheel are mutter's own,
driven through its remote-desktop session, and the window's title and the pointer's place in it
are read from the program's Wayland protocol log (WAYLAND_DEBUG): what the program asked of
mutter and what mutter told it."""

import tempfile
import unittest

import wlharness as wl
from wlharness import xh

LEFT_BUTTON = 272  # BTN_LEFT of linux/input-event-codes.h


class Mutter(unittest.TestCase):
    def test_title_bar_picture_wheel_and_close(self):
        # mutter's remote input and screen cast (through D-Bus and PipeWire) lose about one
        # session in ten here: a frame or a wheel step that never comes, with nothing amiss on the
        # program's side. A fault of the program fails every session, so three fresh sessions are
        # tried, and the failures of all three are reported.
        failures = []
        for _ in range(3):
            try:
                return self.one_session()
            except AssertionError as failure:
                failures.append(str(failure))
        self.fail("\n".join(failures))

    def one_session(self):
        with wl.Session("mutter") as session, tempfile.TemporaryFile() as log:
            program = session.launch(stderr=log, WAYLAND_DEBUG="1")

            def window():
                if program.process.poll() is not None:
                    raise AssertionError(f"the program exited with {program.process.returncode}")
                shown = wl.WindowProtocol(log)
                return shown.frame and shown.titles and shown
            shown = xh.wait_until(window, "the window's title and first frame")
            self.assertEqual(shown.titles, [xh.TITLE.encode()])
            self.assertEqual(shown.frame, xh.CLIENT_96, "the client area at 96 DPI")
            self.assertTrue(wl.maps_library(program.pid, "libdecor-cairo"), "libdecor's title bar plugin")

            # The picture fills exactly the client area, found on the monitor with the pointer.
            # A screenshot goes through PipeWire and GStreamer: a loaded machine takes seconds for one.
            xh.wait_for_picture(lambda: session.cast_client_area(log), "the picture in mutter's screen cast",
                                xh.stretch_mismatch,
                                deadline=3 * xh.DEADLINE)

            # One notch each way, as mutter's wheel sends it (value120 and the discrete axis).
            session.remote_desktop("wheel 1")
            xh.wait_until(lambda: wl.WindowProtocol(log).titles[-1] == xh.WHEEL_DOWN_TITLE, "the wheel-down title")
            session.remote_desktop("wheel -1")
            xh.wait_until(lambda: wl.WindowProtocol(log).titles[-1] == xh.WHEEL_UP_TITLE, "the wheel-up title")
            self.assertEqual(wl.WindowProtocol(log).titles, [xh.TITLE.encode(), xh.WHEEL_DOWN_TITLE, xh.WHEEL_UP_TITLE],
                             "one title for each notch")

            # libdecor's close button: the title bar's right end, above the client area.
            width, height = xh.CLIENT_96
            left, top = session.remote_pointer[0] - width // 2, session.remote_pointer[1] - height // 2
            session.remote_desktop(f"move {left + width - 12} {top - 12}")
            session.remote_desktop(f"button {LEFT_BUTTON} down")
            session.remote_desktop(f"button {LEFT_BUTTON} up")
            self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
