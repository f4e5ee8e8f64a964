"""The error box's keys on X11: Return, keypad Enter, space and Escape each close it, and a key
that is none of them does not.

Each case shows the box of a picture that fails at the first paint, modal over the main window,
which goes on. First a key that must not close the box, then a wheel step up over the main
window, which the box keeps from it; then the key that closes the box, and a wheel step down,
which the main window takes. X handles them in that order: followed by xprop -spy, the main
window's title must go straight to the wheel-down title. Had the first key closed the
box, the step up would have reached the window first; had the second not, the step down would
not have."""

import subprocess
import unittest

import xharness as xh
from test_error_boxes import faulty, wait_box, wait_box_gone, windows_of

# (the key that closes the box, a key typed before it that must not)
KEYS = [("Return", "a"), ("KP_Enter", "Tab"), ("space", "BackSpace"), ("Escape", "Down")]


class ErrorBoxKeys(unittest.TestCase):
    def test_the_keys_that_close_the_box_and_one_that_does_not(self):
        for closing, harmless in KEYS:
            with self.subTest(closing=closing, harmless=harmless), xh.XSession() as session:
                program = session.launch(faulty("empty-picture"))
                box = wait_box(session, program)
                main = windows_of(session, program, "NORMAL")
                self.assertEqual(len(main), 1, "the main window under its box")
                # Without a window manager the box takes the keyboard itself, once it is mapped.
                xh.wait_until(lambda: session.run(["xdotool", "getwindowfocus"]).strip() == str(box),
                              "the box to take the keyboard")
                titles = session.spawn(["stdbuf", "-oL", "xprop", "-spy", "-id", str(main[0]), "_NET_WM_NAME"],
                                       stdout=subprocess.PIPE, bufsize=0)
                # xprop says the title (none: the faulty layout stores no caption) as it starts.
                start = xh.next_line(titles.stdout, "the title as the watch starts")

                # A corner of the main window, away from the box centred over it.
                def wheel(button):
                    session.run(["xdotool", "mousemove", "--window", str(main[0]), "8", "8", "click", button])

                session.run(["xdotool", "key", harmless])
                wheel("4")
                session.run(["xdotool", "key", closing])
                wheel("5")
                self.assertIn(f'"{xh.WHEEL_DOWN_TITLE.decode()}"', xh.next_line(titles.stdout, "the title's change"),
                              f"the title's first change after {start!r}: {harmless} closed the box, "
                              f"or {closing} did not")
                wait_box_gone(session, program)

                session.run([xh.helper_path("send_close"), str(main[0])])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")


if __name__ == "__main__":
    unittest.main()
