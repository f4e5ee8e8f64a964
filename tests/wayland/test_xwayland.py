"""The program as an X11 client of sway's Xwayland: a touchpad's fine steps reach it as XInput 2.1
scroll valuators (Xwayland makes a continuous axis of v a valuator motion of v / 10 of a notch),
and each one, however short, is a wheel step; whole notches still count once."""

import unittest

import wlharness as wl
from wlharness import xh


class FineScrolling(xh.SharedProgramTestCase):
    @classmethod
    def open_session(cls):
        return wl.Session(xwayland=True)

    @classmethod
    def start_program(cls, session):
        program = session.launch(x11=True)
        cls.view = program.view()
        return program

    def test_an_x11_window(self):
        self.assertEqual(self.view["shell"], "xwayland")
        self.assertEqual(self.view["name"].encode(), b"Form1")

    def test_each_fine_step_is_a_wheel_step(self):
        # Alternating, so that every step has to change the title; the first comes right after the
        # pointer entered the window.
        self.program.point_at(400, 300)
        for source, value, expected in [
            ("finger", -1.5, xh.WHEEL_UP_TITLE),     # 0.15 of a notch up
            ("finger", 1.5, xh.WHEEL_DOWN_TITLE),
            ("finger", -0.2, xh.WHEEL_UP_TITLE),     # 0.02 of a notch: less than 3 wheel units
            ("finger", 0.2, xh.WHEEL_DOWN_TITLE),
            ("continuous", -1.5, xh.WHEEL_UP_TITLE),
            ("wheel", 15, xh.WHEEL_DOWN_TITLE),      # a whole notch
        ]:
            with self.subTest(source=source, value=value):
                self.session.scroll(source, "v", value)
                self.program.wait_title(expected)

    def test_horizontal_fine_steps_leave_the_title(self):
        self.program.point_at(500, 200)
        self.session.scroll("finger", "v", 1.5)
        self.program.wait_title(xh.WHEEL_DOWN_TITLE)
        for value in (1.5, -1.5, 15):
            with self.subTest(value=value):
                wl.assert_not_a_wheel_step(self, self.session, self.program, lambda: self.session.scroll("finger", "h", value))

    def test_wheel_buttons_between_fine_steps(self):
        # The wheel buttons sway's seat presses arrive as valuator motion with made-up buttons
        # 4 and 5: one step each, in the right direction, each changing the title.
        self.program.point_at(100, 100)
        up, down = xh.WHEEL_UP_TITLE, xh.WHEEL_DOWN_TITLE
        for action, expected in [("button4", up), (1.5, down), ("button4", up), ("button5", down), (-1.5, up),
                                 ("button5", down)]:
            with self.subTest(action=action):
                if isinstance(action, str):
                    self.session.press(action)
                else:
                    self.session.scroll("finger", "v", action)
                self.program.wait_title(expected)


if __name__ == "__main__":
    unittest.main()
