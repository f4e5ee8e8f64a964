"""No CPU while idle, and a live Xft.dpi change rescales the window."""

import time
import unittest

import xharness as xh


def wait_painted(program):
    geometry = program.wait_viewable()
    return xh.wait_until(lambda: (image := program.screenshot()) and xh.stretch_mismatch(image) is None and image,
                         f"the picture painted at {geometry.width}x{geometry.height}")


class Idle(unittest.TestCase):
    def test_no_cpu_while_idle(self):
        with xh.XSession() as session:
            program = session.launch()
            wait_painted(program)
            program.click(4)
            xh.wait_until(lambda: program.title() == "上滚轮".encode(), "the wheel's title")
            before = program.cpu_ticks()
            time.sleep(3.0)  # the idle period being measured
            after = program.cpu_ticks()
            print(f"\nidle CPU over 3 s: {after - before} ticks (utime+stime; {before} ticks before)")
            self.assertIsNone(program.process.poll())
            self.assertEqual(after - before, 0, "the program used CPU while nothing happened")


class LiveDpi(unittest.TestCase):
    def test_xrdb_merge_rescales(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                # Big enough that the window stays on screen at 144 DPI wherever it was put.
                with xh.XSession(screen=(2560, 1600), window_manager=window_manager, dpi=96) as session:
                    program = session.launch()
                    program.wait_size(*xh.CLIENT_96)
                    for dpi in (120, 96, 144):
                        session.set_dpi(dpi)
                        geometry = program.wait_size(*xh.client_size_at(dpi))
                        print(f"\nafter xrdb -merge Xft.dpi {dpi}: {geometry.width} x {geometry.height} at {geometry.x}, {geometry.y}"
                              f"{' under openbox' if window_manager else ''}")
                        # Repainted at the new size: the whole picture, stretched again.
                        wait_painted(program)
                    self.assertEqual(program.title(), b"Form1")


if __name__ == "__main__":
    unittest.main()
