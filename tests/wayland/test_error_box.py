"""The error box under Wayland, shown by faulty_wheelview: a second window drawn with its text and
button (fontconfig and FreeType, into our own buffer), dismissed by its button or a close request,
and followed by what the program does next: going on after a picture that fails at the first
paint, exit code 1 after a layout that fails at start-up."""

import unittest

import wlharness as wl
from wlharness import xh

PANEL = (0xFF, 0xFF, 0xFF)
BUTTON_BORDER = (0x00, 0x78, 0xD7)


def wait_box(session, program):
    def probe():
        if program.process.poll() is not None:
            raise AssertionError(f"the program exited with {program.process.returncode} before showing a box")
        boxes = [v for v in wl.views_of(session.tree(), program.pid) if v["name"] == "WheelView"]
        return boxes[0] if len(boxes) == 1 and boxes[0]["window_rect"]["width"] > 0 else None
    return xh.wait_until(probe, "one error box")


def drawn_box(session, program):
    """The box's place and a screenshot of it, once it shows its panel (its first frame may still
    be on its way, and the compositor places the box when that frame comes)."""
    session.cursor(0, 0)

    def probe():
        place = wl.content_of(wait_box(session, program))
        image = session.screenshot(*place)
        return PANEL in {image.pixel(x, 2) for x in range(image.width)} and (place, image)
    return xh.wait_until(probe, "the box's first frame")


class ErrorBox(unittest.TestCase):
    def assert_drawn(self, image):
        """Returns the button's centre after checking the panel, the text and the button's border."""
        panel, text, border = 0, 0, []
        for y in range(image.height):
            for x in range(image.width):
                pixel = image.pixel(x, y)
                if pixel == PANEL:
                    panel += 1
                elif pixel == BUTTON_BORDER:
                    border.append((x, y))
                elif max(pixel) < 100 and y < image.height // 2:
                    text += 1
        self.assertGreater(panel, image.width * 20, "the white panel")
        self.assertGreater(text, 20, "dark text on the panel")
        self.assertGreater(len(border), 100, "the default button's border")
        xs, ys = [x for x, _ in border], [y for _, y in border]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2

    def test_box_at_first_paint_then_the_window_goes_on(self):
        with wl.Session() as session:
            program = session.launch([xh.helper_path("faulty_wheelview"), "empty-picture"])
            self.assertEqual(wait_box(session, program)["app_id"], xh.PROGRAM_ID)
            (x, y, _, _), image = drawn_box(session, program)
            bx, by = self.assert_drawn(image)
            # The button, clicked: the box goes, the program stays.
            session.cursor(x + bx, y + by)
            session.press("button1")
            session.swaymsg("seat", "seat0", "cursor", "release", "button1")
            xh.wait_until(lambda: not any(v["name"] == "WheelView" for v in wl.views_of(session.tree(), program.pid)),
                          "the box to go")
            self.assertIsNone(program.process.poll())
            self.assertEqual(len(wl.views_of(session.tree(), program.pid)), 1, "the main window stays")

    def test_box_at_start_up_then_exit_code_1(self):
        with wl.Session() as session:
            program = session.launch([xh.helper_path("faulty_wheelview"), "unknown-class"])
            self.assert_drawn(drawn_box(session, program)[1])
            session.swaymsg("[title=WheelView]", "kill")
            self.assertEqual(program.wait_exit(), 1)


if __name__ == "__main__":
    unittest.main()
