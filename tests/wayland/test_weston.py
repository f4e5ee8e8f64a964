"""The native Wayland window in a headless weston, which draws no title bars: libdecor draws
the window's, and the program ends with 0 when weston ends."""

import unittest

import wlharness as wl
from wlharness import xh


class Weston(unittest.TestCase):
    def test_libdecor_title_bar_and_end_with_the_compositor(self):
        with wl.Session("weston") as session:
            before = session.weston_screenshot()
            program = session.launch()
            shot = xh.wait_until(lambda: (s := session.weston_screenshot()) and wl.find_picture(s) and s,
                                 "the picture on weston's output", deadline=30)
            x, y = wl.find_picture(shot)
            width, height = xh.CLIENT_96
            client = wl.crop(shot, x, y, width, height)
            self.assertIsNone(xh.stretch_mismatch(client))
            self.assertTrue(wl.maps_library(program.pid, "libdecor-0"), "libdecor, loaded for its title bar")
            # Above the client area, where weston showed its desktop before, libdecor's title
            # bar: one colour across the window's width, other than what was there.
            self.assertGreaterEqual(y, 24, "room above the client area for a title bar")
            bar = wl.crop(shot, x + 8, y - 12, width // 4, 1)  # left of the title text
            colours = {bar.rgb[i:i + 3] for i in range(0, len(bar.rgb), 3)}
            self.assertLessEqual(len(colours), 3, f"a title bar's face, not {len(colours)} colours")
            self.assertNotEqual(bar.rgb, wl.crop(before, x + 8, y - 12, width // 4, 1).rgb)
            self.assertIsNone(program.process.poll())

            session.kill_compositor()
            xh.assert_clean_exit(self, program)


if __name__ == "__main__":
    unittest.main()
