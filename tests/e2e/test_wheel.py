"""The wheel over the picture: up and down set the title, the horizontal wheel leaves it alone."""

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

    def test_title_is_also_the_wm_name(self):
        self.program.turn_wheel(4)
        text = self.program.xprop("_NET_WM_NAME")
        self.assertIn(f'_NET_WM_NAME(UTF8_STRING) = "{xh.WHEEL_UP_TITLE.decode()}"', text)
        self.assertIsNone(self.program.process.poll())


if __name__ == "__main__":
    unittest.main()
