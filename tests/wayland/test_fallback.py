"""Where no compositor answers on WAYLAND_DISPLAY, the program opens its window on X11."""

import os
import unittest

import wlharness as wl  # (also puts the X11 harness on the path)
import xharness as xh


class Fallback(unittest.TestCase):
    def test_unreachable_compositor_falls_back_to_x11(self):
        runtime = os.environ.get("XDG_RUNTIME_DIR", "/tmp")
        self.assertFalse(os.path.exists(os.path.join(runtime, "wheelview-nowhere")))
        with xh.XSession() as session:
            program = session.launch(env=session.env(WAYLAND_DISPLAY="wheelview-nowhere"))
            program.wait_viewable()
            self.assertEqual(program.title(), b"Form1")
            self.assertIsNone(program.process.poll())
            self.assertFalse(wl.maps_library(program.pid, "libdecor"), "an X11 window needs no libdecor")


if __name__ == "__main__":
    unittest.main()
