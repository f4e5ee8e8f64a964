"""The wheel over the picture: up and down set the title, the horizontal wheel leaves it alone."""

import time
import unittest

import xharness as xh

UP = "上滚轮".encode()
DOWN = "下滚轮".encode()


class Wheel(xh.ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.initial_title = cls.program.title()

    def wait_title(self, expected):
        xh.wait_until(lambda: self.program.title() == expected, f"the title {expected!r}")
        self.assertEqual(self.program.title(), expected)

    def settle(self, button):
        """Clicks a title-changing button and waits for its title."""
        self.program.click(button)
        self.wait_title({4: UP, 5: DOWN}[button])

    def test_sequence_of_notches(self):
        # (buttons clicked in a row, at a point of the picture, title expected afterwards)
        steps = [
            ([4], (100, 100), UP),
            ([5], (100, 100), DOWN),
            ([5, 5, 4], (900, 500), UP),
            ([4, 4, 4, 5], (1, 1), DOWN),
            ([4], (947, 586), UP),  # the last pixel of the client area
        ]
        self.assertEqual(self.initial_title, b"Form1", "before any wheel: the stored caption")
        for buttons, (x, y), expected in steps:
            with self.subTest(buttons=buttons, at=(x, y)):
                for button in buttons:
                    self.program.click(button, x, y)
                self.wait_title(expected)

    def test_horizontal_wheel_leaves_the_title(self):
        # One horizontal notch per case, from either title, so that neither direction can pass
        # for the vertical wheel. The program handles a click within milliseconds; half a second
        # of watching shows it did not change the title.
        for start, button in [(5, 6), (4, 7), (4, 6), (5, 7)]:
            with self.subTest(title_before=start, button=button):
                self.settle(start)
                before = self.program.title()
                self.program.click(button)
                end = time.monotonic() + 0.5
                while time.monotonic() < end:
                    self.assertEqual(self.program.title(), before)
                    time.sleep(0.05)
        # Several notches in a row, then the vertical wheel still works.
        for _ in range(3):
            self.program.click(6)
            self.program.click(7)
        self.settle(4 if self.program.title() == DOWN else 5)

    def test_title_is_also_the_wm_name(self):
        self.settle(4)
        text = self.program.xprop("_NET_WM_NAME")
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "上滚轮"', text)
        self.assertIsNone(self.program.process.poll())


if __name__ == "__main__":
    unittest.main()
