"""A whole wheel notch reaching an X11 client of sway's Xwayland comes twice: as XInput 2.1 scroll
valuator motion of one notch and as the server's emulated button 4 or 5. The program must take it
once: counting_wheelview counts its wheel handlers' calls and writes each one to stdout."""

import unittest

import wlharness as wl
from wlharness import xh


class WholeNotches(unittest.TestCase):
    def test_a_whole_notch_is_one_wheel_step(self):
        with wl.Session(xwayland=True) as session:
            program = session.launch([xh.helper_path("counting_wheelview")], x11=True, stdout_pipe=True)
            process = program.process
            self.assertEqual(program.view()["shell"], "xwayland")
            program.point_at(400, 300)
            # Each notch turns the other way from the one before, so that a second call for one
            # notch shows as the next line, ahead of the next notch's.
            # (what makes the notch, the direction and the call it must be)
            notches = [("the pointer's wheel axis", lambda: session.scroll("wheel", "v", 15), "down"),
                       ("the seat's button 4", lambda: session.press("button4"), "up"),
                       ("the seat's button 5", lambda: session.press("button5"), "down"),
                       ("the pointer's wheel axis", lambda: session.scroll("wheel", "v", -15), "up"),
                       ("the seat's button 5, behind the last", lambda: session.press("button5"), "down")]
            for count, (how, send, direction) in enumerate(notches, 1):
                with self.subTest(how=how, direction=direction):
                    send()
                    self.assertEqual(xh.next_line(process.stdout, f"the call for notch {count}"),
                                     f"{direction} {count}")
            program.wait_title(xh.WHEEL_DOWN_TITLE)


if __name__ == "__main__":
    unittest.main()
