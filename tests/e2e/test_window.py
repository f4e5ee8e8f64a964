"""The main window: its title, its client size at each DPI, and its place on the work area."""

import unittest

import xharness as xh


class WindowWithoutWindowManager(unittest.TestCase):
    def check_window(self, dpi, screen, workarea, corner):
        """The client area's size at dpi, and its corner where it must land, worked out by hand."""
        with xh.XSession(screen=screen, dpi=dpi, workarea=workarea) as session:
            program = session.launch()
            geometry = program.wait_viewable()
            print(f"\nclient area at {dpi or 'default'} DPI: {geometry.width} x {geometry.height} "
                  f"at {geometry.x}, {geometry.y}")
            self.assertEqual((geometry.width, geometry.height), xh.client_size_at(dpi or 96))
            self.assertEqual((geometry.x, geometry.y), corner, f"centred on the work area {workarea or screen}")
            self.assertEqual(program.title(), b"Form1")
            self.assertIsNone(program.process.poll(), "the program ended on its own")

    def test_size_at_each_dpi_centred_on_the_screen(self):
        # (Xft.dpi or None for none, screen, the corner); no _NET_WORKAREA: the work area is the
        # whole screen. Centred: (1920 - 948) / 2 = 486, (1080 - 587) / 2 = 246.5, the odd pixel
        # going below.
        for dpi, screen, corner in [(None, (1920, 1080), (486, 246)),
                                    (96, (1920, 1080), (486, 246)),
                                    (108, (1920, 1080), (426, 210)),   # 1067 x 660: 853 / 2, 420 / 2
                                    (120, (1920, 1080), (367, 173)),   # 1185 x 734: 735 / 2, 346 / 2
                                    (144, (1920, 1080), (249, 99)),    # 1422 x 881: 498 / 2, 199 / 2
                                    (192, (3840, 2160), (972, 493))]:  # 1896 x 1174: 1944 / 2, 986 / 2
            with self.subTest(dpi=dpi):
                self.check_window(dpi, screen, None, corner)

    def test_centred_on_a_set_work_area(self):
        # A _NET_WORKAREA on the root (as a panel or an earlier window manager leaves it) is the
        # area to centre on. The second leaves odd pixels on both axes: the half goes right and down.
        for dpi, workarea, corner in [(96, (0, 40, 1920, 1040), (486, 266)),      # 40 + 453 / 2
                                      (120, (101, 0, 1700, 1079), (358, 172))]:   # 101 + 515 / 2, 345 / 2
            with self.subTest(dpi=dpi, workarea=workarea):
                self.check_window(dpi, (1920, 1080), workarea, corner)


class WindowUnderOpenbox(unittest.TestCase):
    def test_frame_centred_on_work_area(self):
        # Openbox owns _NET_WORKAREA; its margins give a work area that does not start at 0, 0:
        # 100, 40, 1790 x 1040. Its frame (left, right, top, bottom) has a title bar that grows
        # with the DPI; the frame's corner, worked out by hand: at 96 DPI 950 x 612 -> 100 + 840 / 2,
        # 40 + 428 / 2; at 120 DPI 1187 x 761 -> 100 + 603 / 2, 40 + 279 / 2.
        for dpi, extents, corner in [(96, (1, 1, 20, 5), (520, 254)), (120, (1, 1, 22, 5), (401, 179))]:
            with self.subTest(dpi=dpi):
                with xh.XSession(window_manager=True, dpi=dpi, margins=(40, 0, 100, 30)) as session:
                    self.assertEqual(session.workarea(), (100, 40, 1790, 1040))
                    program = session.launch()
                    client = program.wait_viewable()
                    self.assertEqual((client.width, client.height), xh.client_size_at(dpi))
                    self.assertEqual(xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS on the client"), extents)
                    left, right, top, bottom = extents
                    # Exact, once openbox has told the frame at the map and the window has moved
                    # for it (once): no pixel of slack.
                    xh.wait_until(lambda: ((g := program.geometry()).x - left, g.y - top) == corner,
                                  f"the frame with extents {extents} at {corner}", deadline=5)
                    self.assertEqual(program.title(), b"Form1")


if __name__ == "__main__":
    unittest.main()
