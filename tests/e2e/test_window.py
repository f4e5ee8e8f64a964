"""The main window: its title, its client size at each DPI, and its place on the work area."""

import unittest

import xharness as xh


class WindowWithoutWindowManager(unittest.TestCase):
    def check_window(self, dpi, screen, workarea):
        with xh.XSession(screen=screen, dpi=dpi, workarea=workarea) as session:
            program = session.launch()
            geometry = program.wait_viewable()
            width, height = xh.client_size_at(dpi or 96)
            print(f"\nclient area at {dpi or 'default'} DPI: {geometry.width} x {geometry.height} "
                  f"at {geometry.x}, {geometry.y}")
            self.assertEqual((geometry.width, geometry.height), (width, height))
            area_x, area_y, area_w, area_h = workarea or (0, 0, *screen)
            self.assertEqual((geometry.x, geometry.y),
                             (area_x + (area_w - width) // 2, area_y + (area_h - height) // 2),
                             f"centred on the work area {area_x}, {area_y}, {area_w} x {area_h}")
            self.assertEqual(program.title(), b"Form1")
            self.assertIsNone(program.process.poll(), "the program ended on its own")

    def test_size_at_each_dpi_centred_on_the_screen(self):
        # (Xft.dpi or None for none, screen); no _NET_WORKAREA: the work area is the whole screen.
        for dpi, screen in [(None, (1920, 1080)), (96, (1920, 1080)), (108, (1920, 1080)), (120, (1920, 1080)),
                            (144, (1920, 1080)), (192, (3840, 2160))]:
            with self.subTest(dpi=dpi):
                self.check_window(dpi, screen, None)

    def test_centred_on_a_set_work_area(self):
        # A _NET_WORKAREA on the root (as a panel or an earlier window manager leaves it) is the
        # area to centre on. The second leaves odd pixels on both axes: the half goes right and down.
        for dpi, workarea in [(96, (0, 40, 1920, 1040)), (120, (101, 0, 1700, 1079))]:
            with self.subTest(dpi=dpi, workarea=workarea):
                self.check_window(dpi, (1920, 1080), workarea)


class WindowUnderOpenbox(unittest.TestCase):
    def test_frame_centred_on_work_area(self):
        # Openbox owns _NET_WORKAREA; its margins give a work area that does not start at 0, 0.
        for dpi in (96, 120):
            with self.subTest(dpi=dpi):
                with xh.XSession(window_manager=True, dpi=dpi, margins=(40, 0, 100, 30)) as session:
                    area_x, area_y, area_w, area_h = session.workarea()
                    self.assertEqual((area_x, area_y, area_w, area_h), (100, 40, 1790, 1040))
                    program = session.launch()
                    client = program.wait_viewable()
                    self.assertEqual((client.width, client.height), xh.client_size_at(dpi))
                    extents = xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS on the client")
                    left, right, top, bottom = extents
                    self.assertGreater(top, 0, "openbox should draw a title bar")
                    frame_w, frame_h = client.width + left + right, client.height + top + bottom
                    centred = (area_x + (area_w - frame_w) // 2, area_y + (area_h - frame_h) // 2)
                    # Exact, once openbox has told the frame at the map and the window has moved
                    # for it (once): no pixel of slack.
                    xh.wait_until(lambda: ((g := program.geometry()).x - left, g.y - top) == centred,
                                  f"the {frame_w}x{frame_h} frame with extents {extents} at {centred}", deadline=5)
                    self.assertEqual(program.title(), b"Form1")


if __name__ == "__main__":
    unittest.main()
