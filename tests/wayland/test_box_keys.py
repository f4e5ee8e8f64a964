"""The error box's keys under Wayland, typed on the seat's keyboard: Return, keypad Enter, space
and Escape each close it, and a key that is none of them does not.

The box of a layout that fails at start-up (no main window; exit code 1 once it is answered).
First the key that must not close it; then the button is pressed, which the box shows by
drawing the button darker: events reach the program in order, so that frame proves the key was
handled and the box stayed. With the button still held (its release would answer the box), the
closing key must end the program with exit code 1."""

import unittest

import wlharness as wl
from wlharness import xh
import boxcheck  # noqa: E402  (beside xharness, in the folder wlharness puts on the path)
from test_error_box import drawn_box, wait_box

# (the key that closes the box, a key typed before it that must not)
KEYS = [("Return", "a"), ("KP_Enter", "Tab"), ("space", "BackSpace"), ("Escape", "Down")]


class BoxKeys(unittest.TestCase):
    def test_the_keys_that_close_the_box_and_one_that_does_not(self):
        for closing, harmless in KEYS:
            with self.subTest(closing=closing, harmless=harmless), wl.Session() as session:
                session.start_keyboard()
                program = session.launch([xh.helper_path("faulty_wheelview"), "unknown-class"])
                (x, y, width, height), image = drawn_box(session, program)
                button_x, button_y = boxcheck.BoxPixels(image).button_centre()
                # Pressed at the button's right, looked at on its left: the cursor is drawn over
                # the screenshot to the right of and below where it points.
                look = (button_x - 30, button_y)
                released = image.pixel(*look)
                xh.wait_until(lambda: wait_box(session, program)["focused"], "the box to have the keyboard")

                session.key(harmless)
                session.cursor(x + button_x + 30, y + button_y)
                session.press("button1")

                def drawn_pressed():
                    self.assertIsNone(program.process.poll(), f"the program ended after {harmless}")
                    return session.screenshot(x, y, width, height).pixel(*look) != released
                xh.wait_until(drawn_pressed, f"the button drawn pressed after {harmless}")
                # The button stays held: a release, wherever sway says it is, could answer the box.
                session.key(closing)
                self.assertEqual(program.wait_exit(), 1, f"{closing} answers the box")
                self.assertEqual(program.log(), "", "nothing is written anywhere")


if __name__ == "__main__":
    unittest.main()
