"""What a screenshot of an error box must show, on X11 and on Wayland alike: the white panel, the
message in dark text above the button's strip, the default button's accent border, and the error
icon (a red disc with a white cross) at the left of the text, its size scaled with the DPI. And
the proof, on both, that the program went on after a box without showing a second one."""

PANEL = (0xFF, 0xFF, 0xFF)
BUTTON_BORDER = (0x00, 0x78, 0xD7)
ICON_DISC = (0xE8, 0x11, 0x23)
ICON_CROSS = (0xFF, 0xFF, 0xFF)


class BoxPixels:
    """The box's pixels sorted by what they belong to."""

    def __init__(self, image):
        self.panel = 0
        self.text = []    # (x, y) of dark pixels above the button's strip
        self.border = []  # (x, y) of the button border's colour
        self.disc = []    # (x, y) of the icon disc's colour
        for y in range(image.height):
            for x in range(image.width):
                pixel = image.pixel(x, y)
                if pixel == PANEL:
                    self.panel += 1
                elif pixel == BUTTON_BORDER:
                    self.border.append((x, y))
                elif pixel == ICON_DISC:
                    self.disc.append((x, y))
                elif max(pixel) < 100 and y < image.height // 2:
                    self.text.append((x, y))

    def button_centre(self):
        xs, ys = [x for x, _ in self.border], [y for _, y in self.border]
        return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def assert_box_drawn(test, image, text_at_least, scale=1):
    """Checks a screenshot of the whole box taken at `scale` times 96 DPI; returns its BoxPixels."""
    found = BoxPixels(image)
    test.assertGreater(found.panel, image.width * 20, "the white panel")
    test.assertGreater(len(found.text), text_at_least, "the message, drawn in dark text")
    test.assertGreater(len(found.border), 100, "the default button's border")

    # The icon: a disc 32 pixels across at 96 DPI, 16 from the box's top-left corner, a white
    # cross at its centre, and the text to its right.
    test.assertTrue(found.disc, "the error icon's red disc")
    xs, ys = [x for x, _ in found.disc], [y for _, y in found.disc]
    left, top, right, bottom = min(xs), min(ys), max(xs) + 1, max(ys) + 1
    size = 32 * scale
    for what, value, expected in [("width", right - left, size), ("height", bottom - top, size),
                                  ("left", left, 16 * scale), ("top", top, 16 * scale)]:
        # The disc's anti-aliased rim is not of the disc's own colour.
        test.assertLessEqual(abs(value - expected), 2 * scale, f"the icon's {what}: {value}, not about {expected}")
    test.assertEqual(image.pixel((left + right) // 2, (top + bottom) // 2), ICON_CROSS, "the cross at the disc's centre")
    test.assertGreater(min(x for x, _ in found.text), right, "the text to the right of the icon")
    return found


def assert_no_second_box(test, program, resize, turn_wheel, boxes):
    """The main window is resized (resize() returns once it has its new size), so it paints again,
    and then takes two wheel steps, down then up: turn_wheel(button) turns it one step (X's button
    number, 5 down or 4 up) over the window and returns once the window has that step's title. A
    box shown by that paint would be modal and keep the second step from the window, so the
    second title proves that the loop went on without one; boxes() lists the boxes open now."""
    resize()
    for button in (5, 4):
        turn_wheel(button)
    test.assertEqual(boxes(), [], "no second box")
    test.assertIsNone(program.process.poll())
