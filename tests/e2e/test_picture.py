"""The picture on the screen: the built-in JPEG stretched nearest-neighbour over the whole client
area, checked pixel by pixel against the same JPEG decoded with the program's settings."""

import subprocess
import unittest

import xharness as xh


class Picture(xh.ProgramTestCase):
    @classmethod
    def setUpClass(cls):
        cls.picture = xh.decoded_picture()
        super().setUpClass()

    def wait_for_picture(self, width, height):
        """Polls screenshots until the client area is the picture stretched to width x height."""
        self.program.wait_size(width, height)

        def mismatch(image):
            if (image.width, image.height) != (width, height):
                return f"a {image.width}x{image.height} client area"
            return xh.stretch_mismatch(image)

        return xh.wait_for_picture(self.program.screenshot, f"the picture stretched to {width}x{height}", mismatch)

    def check_picture(self, image):
        """What the exact match that image passed does not prove by itself: the hand-picked pixels
        show the picture pixels worked out for them, and the red cross is where it belongs."""
        self.assertIsNone(xh.shown_pixels_mismatch(image, self.picture))
        width, height = image.width, image.height
        # The red cross's lines are 4 picture pixels wide (x 958..961, y 598..601): find the client
        # column and row that show them, if the shrink kept them at all.
        cross_x = -(-959 * width // 1920)
        cross_y = -(-599 * height // 1200)
        has_x = cross_x * 1920 // width <= 961
        has_y = cross_y * 1200 // height <= 601
        self.assertTrue((has_x or width < 480) and (has_y or height < 300), "a large enough window shows the cross")
        points = [(width // 4, height // 4, False), (3 * width // 4, 3 * height // 4, False), (0, 0, False),
                  (width - 1, height - 1, False)]
        if has_x:
            points += [(cross_x, height // 4, True), (cross_x, height - 1, True)]
        if has_y:
            points += [(width // 4, cross_y, True), (width - 1, cross_y, True)]
        if has_x and has_y:
            points += [(cross_x, cross_y, True)]
        for x, y, red in points:
            colour = image.pixel(x, y)
            if red:
                self.assertTrue(xh.is_red(colour), f"({x}, {y}) should be on the red cross: {colour}")
            else:
                self.assertTrue(xh.is_blue(colour), f"({x}, {y}) should be blue: {colour}")

    def test_sizes(self):
        # (size to set with xdotool or None for the first show, move to 0,0 first so it stays on screen)
        window = str(self.program.window())
        for size in [None, (500, 300), (1800, 200), (1920, 1000), (237, 1033), (948, 587)]:
            with self.subTest(size=size):
                if size is not None:
                    self.session.run(["xdotool", "windowmove", window, "0", "0", "windowsize", window,
                                      str(size[0]), str(size[1])])
                width, height = size or xh.CLIENT_96
                self.check_picture(self.wait_for_picture(width, height))

    def test_repaint_after_unmap_and_map(self):
        # Unmapping loses the window's contents (no backing store): the program repaints on expose.
        window = str(self.program.window())
        self.session.run(["xdotool", "windowunmap", "--sync", window])
        self.assertFalse(self.program.geometry().viewable)
        self.session.run(["xdotool", "windowmap", "--sync", window])
        geometry = self.program.wait_viewable()
        self.check_picture(self.wait_for_picture(geometry.width, geometry.height))

    def test_a_window_uncovered_in_part_repaints_that_part(self):
        # Another window over an odd rectangle of the client area (its edges on no stretch step),
        # then gone: the server exposes only that rectangle, and the paint must put back exactly
        # the picture's pixels there.
        geometry = self.program.wait_viewable()
        cover = self.session.spawn(["xmessage", "-geometry", f"301x211+{geometry.x + 37}+{geometry.y + 53}", "cover"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.session._end, cover)
        # What a screenshot of the window shows where another window covers it is not the picture.
        xh.wait_until(lambda: xh.stretch_mismatch(self.program.screenshot()), "the cover over the picture")
        self.session._end(cover)
        image = xh.wait_for_picture(self.program.screenshot, "the uncovered part repainted")
        self.check_picture(image)


if __name__ == "__main__":
    unittest.main()
