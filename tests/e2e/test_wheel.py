"""The wheel over the picture: up and down set the title, the horizontal wheel leaves it alone."""

import subprocess
import time
import unittest

import xharness as xh


class Wheel(xh.ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.initial_title = cls.program.title()

    def test_sequence_of_notches(self):
        # (buttons clicked in a row, at a point of the picture, title expected afterwards)
        steps = [
            ([4], (100, 100), xh.WHEEL_UP_TITLE),
            ([5], (100, 100), xh.WHEEL_DOWN_TITLE),
            ([5, 5, 4], (900, 500), xh.WHEEL_UP_TITLE),
            ([4, 4, 4, 5], (1, 1), xh.WHEEL_DOWN_TITLE),
            ([4], (947, 586), xh.WHEEL_UP_TITLE),  # the last pixel of the client area
        ]
        self.assertEqual(self.initial_title, b"Form1", "before any wheel: the stored caption")
        for buttons, (x, y), expected in steps:
            with self.subTest(buttons=buttons, at=(x, y)):
                for button in buttons:
                    self.program.click(button, x, y)
                self.program.wait_title(expected)

    def test_horizontal_wheel_leaves_the_title(self):
        # One horizontal notch at a time, from either title, so that neither direction can pass
        # for the vertical wheel; then several in a row.
        for button in (6, 7):
            with self.subTest(button=button):
                self.program.assert_not_a_wheel_step(self, lambda: self.program.click(button))

        def several():
            for _ in range(3):
                self.program.click(6)
                self.program.click(7)
        self.program.assert_not_a_wheel_step(self, several)

    def test_title_is_in_both_name_properties(self):
        # _NET_WM_NAME for window managers of today, WM_NAME for the older ones: both hold the
        # title's UTF-8 bytes, read back byte by byte.
        for button in (4, 5):
            self.program.turn_wheel(button)
            for name in ("_NET_WM_NAME", "WM_NAME"):
                with self.subTest(button=button, property=name):
                    text = self.program.xprop("-f", name, "8x", name).strip()
                    kind, _, values = text.partition(" = ")
                    self.assertEqual(kind, f"{name}(UTF8_STRING)")
                    self.assertEqual(bytes(int(value, 16) for value in values.split(", ")), xh.WHEEL_TITLES[button])
        self.assertIsNone(self.program.process.poll())


class OneCallPerNotch(unittest.TestCase):
    def test_each_notch_calls_the_handler_once(self):
        # counting_wheelview writes each call of its wheel handlers; notches that alternate make a
        # second call for one notch show as the next line, ahead of the next notch's. (Xvfb's
        # XInput 2 has no scroll valuators: the notch is a button; sway's Xwayland, which sends
        # both, is tests/wayland/test_xwayland_notches.py.)
        with xh.XSession() as session:
            process = session.spawn([xh.helper_path("counting_wheelview")], stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, bufsize=0)
            process.reports_x_errors = True
            program = xh.Program(session, process, time.monotonic())
            program.wait_viewable()
            for count, (button, direction) in enumerate([(5, "down"), (4, "up"), (5, "down"), (4, "up")], 1):
                with self.subTest(count=count, direction=direction):
                    program.click(button)
                    self.assertEqual(xh.next_line(process.stdout, f"the call for notch {count}"), f"{direction} {count}")
            session.run([xh.helper_path("send_close"), str(program.window())])
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(process.stdout.read(), b"", "no call after the last notch's")


if __name__ == "__main__":
    unittest.main()
