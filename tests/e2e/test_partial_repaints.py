"""A window uncovered in part repaints that part right on every pixel path: converted to 16 and
30 bits, dithered onto an 8-bit colour cube, and without shared memory (plain requests at 24 bits,
and at 16, converted, an image larger than one request takes, sent in several).

Another window is put over an odd rectangle across the red cross (its edges on no stretch step
and no dither cell), then taken away: the server exposes only that rectangle. The whole window
must then be exactly what its first full paint showed, which is itself checked against the
decoded picture as the visual shows it; ordered dithering and request edges depend on where a
pixel is, so a partial paint that is off by a row or a column, or converts from the wrong place, shows."""

import subprocess
import unittest

import xharness as xh
from test_displays import CUBE, picture_mismatch

# (name, Xvfb depth, more Xvfb options, how the visual shows colours, as in test_displays)
PIXEL_PATHS = [
    ("TrueColor 16", 16, [], (5, 6, 5)),
    ("TrueColor 30", 30, [], (10, 10, 10)),
    ("PseudoColor 8", 8, [], CUBE),
    ("TrueColor 24 without MIT-SHM", 24, ["-extension", "MIT-SHM"], (8, 8, 8)),
    ("TrueColor 16 without MIT-SHM, in several requests", 16, ["-extension", "MIT-SHM"], (5, 6, 5)),
]
# The cover, in client coordinates of the 948 x 587 window: across the cross at (474, 293).
COVER = (401, 251, 151, 97)


def first_difference(image, before):
    """None when image is before, pixel for pixel; else the first pixel that differs."""
    if (image.width, image.height) != (before.width, before.height):
        return f"a {image.width}x{image.height} window, {before.width}x{before.height} before"
    if image.rgb == before.rgb:
        return None
    index = next(i for i in range(0, len(image.rgb), 3) if image.rgb[i:i + 3] != before.rgb[i:i + 3]) // 3
    x, y = index % image.width, index // image.width
    return f"pixel ({x}, {y}) is {image.pixel(x, y)}, {before.pixel(x, y)} before it was covered"


class PartialRepaints(unittest.TestCase):
    def test_an_uncovered_part_is_repainted_as_it_was(self):
        for name, depth, options, colours in PIXEL_PATHS:
            with self.subTest(name), xh.XSession(depth=depth, xvfb_args=options) as session:
                program = session.launch()
                program.wait_size(*xh.CLIENT_96)
                before = xh.wait_for_picture(program.screenshot, "the first full paint",
                                             lambda image: picture_mismatch(image, colours))
                geometry = program.geometry()
                x, y, width, height = COVER
                cover = session.spawn(["xmessage", "-geometry", f"{width}x{height}+{geometry.x + x}+{geometry.y + y}",
                                       "cover"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                xh.wait_until(lambda: first_difference(program.screenshot(), before), "the cover over the picture")
                session._end(cover)
                xh.wait_for_picture(program.screenshot, "the uncovered part repainted",
                                    lambda image: first_difference(image, before))

                program.click(4)
                xh.wait_until(lambda: program.title() == xh.WHEEL_UP_TITLE, "the wheel-up title")
                session.run([xh.helper_path("send_close"), str(program.window())])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")


if __name__ == "__main__":
    unittest.main()
