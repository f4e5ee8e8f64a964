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

        def take():
            image = self.program.screenshot()
            image.client = (width, height)
            return image

        return xh.wait_for_stretch(take, f"the picture stretched to {width}x{height}")

    def check_picture(self, image):
        """What the match with the decoded picture that image passed does not prove by itself: the
        picture is a blue one (its quarters and corners), so that a decode gone wrong in the
        program and in the test alike would show."""
        width, height = image.width, image.height
        for x, y in [(width // 4, height // 4), (3 * width // 4, 3 * height // 4), (0, 0), (width - 1, height - 1)]:
            self.assertTrue(xh.is_blue(image.pixel(x, y)), f"({x}, {y}) should be blue: {image.pixel(x, y)}")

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
        before = self.wait_for_picture(geometry.width, geometry.height)
        cover = self.session.spawn(["xmessage", "-geometry", f"301x211+{geometry.x + 37}+{geometry.y + 53}", "cover"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.session._end, cover)
        # What a screenshot of the window shows where another window covers it is not the picture.
        xh.wait_until(lambda: self.program.screenshot().rgb != before.rgb, "the cover over the picture")
        self.session._end(cover)
        # Every pixel as it was before the cover came.
        xh.wait_for_picture(self.program.screenshot, "the uncovered part repainted",
                            lambda image: None if image.rgb == before.rgb else "not the picture shown before the cover")


if __name__ == "__main__":
    unittest.main()
