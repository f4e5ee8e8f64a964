"""The PNG that scripts/run.sh saves its screenshot as (screenshots.png), read back by ImageMagick:
the same pixels, in their places."""

import subprocess
import unittest

from screenshots import Image, png, read_ppm

# (width, height, rows of (r, g, b)): distinct channels, so that a swapped channel, row or column
# shows.
CASES = [
    (1, 1, [[(1, 2, 3)]]),
    (3, 2, [[(255, 0, 0), (0, 255, 0), (0, 0, 255)],
            [(10, 20, 30), (200, 100, 50), (0, 0, 0)]]),
]


class PngTest(unittest.TestCase):
    def test_read_back(self):
        for width, height, rows in CASES:
            with self.subTest(size=(width, height)):
                rgb = bytes(channel for row in rows for pixel in row for channel in pixel)
                # /usr/bin/convert: the real ImageMagick, not a stand-in earlier on PATH.
                decoded = subprocess.run(["/usr/bin/convert", "png:-", "ppm:-"], input=png(Image(width, height, rgb)),
                                         capture_output=True, check=True).stdout
                image = read_ppm(decoded)
                self.assertEqual((image.width, image.height), (width, height))
                self.assertEqual([[image.pixel(x, y) for x in range(width)] for y in range(height)], rows)


if __name__ == "__main__":
    unittest.main()
