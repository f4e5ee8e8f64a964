"""The window's icon on Wayland: where the compositor takes one (xdg-toplevel-icon, KWin 6), its
pixels are the X11 window's icon, read from the shared memory the compositor reads; where the
compositor offers none (sway, weston, mutter), the window goes without one, and without a word."""

import glob
import os
import unittest

import protocol_observer
import wlharness as wl
from test_kwin import ICON_SIZES
from wlharness import xh

WL_SHM_FORMAT_ARGB8888 = 0


def x11_icon():
    """The program's icon as its X11 window carries it (_NET_WM_ICON, read with xprop under
    Xvfb): {size: [ARGB, alpha not premultiplied, row by row]}."""
    with xh.XSession() as session:
        program = session.launch()

        def read():
            raw = session.run(["xprop", "-len", "100000000", "-notype", "-f", "_NET_WM_ICON", "32c", "-id",
                               str(program.window()), "_NET_WM_ICON"])
            return "=" in raw and [int(value) for value in raw.partition("=")[2].split(",")]
        values = xh.wait_until(read, "the X11 window's icon")
    images, at = {}, 0
    while at < len(values):
        width, height = values[at], values[at + 1]
        images[width] = values[at + 2:at + 2 + width * height]
        at += 2 + width * height
    return images


def premultiplied_mismatch(buffer, x11_pixels):
    """None when the buffer (wl_shm ARGB8888, alpha premultiplied) holds the X11 image's pixels:
    the same alpha, and each colour the nearest whole number to colour * alpha / 255; else the
    first pixel that differs."""
    for i, argb in enumerate(x11_pixels):
        x, y = i % buffer.width, i // buffer.width
        shown = buffer.argb(x, y)
        alpha = argb >> 24
        fits = shown >> 24 == alpha and all(
            abs(2 * (255 * (shown >> shift & 0xFF) - (argb >> shift & 0xFF) * alpha)) <= 255 for shift in (16, 8, 0))
        if not fits:
            wanted = alpha << 24 | sum(round((argb >> shift & 0xFF) * alpha / 255) << shift for shift in (16, 8, 0))
            return (f"pixel ({x}, {y}) of the {buffer.width}x{buffer.height} icon is {shown:08X}, the X11 icon's "
                    f"{argb:08X}, which premultiplied is about {wanted:08X}")
    return None


class Icon(unittest.TestCase):
    def test_the_icon_kwin_gets_is_the_x11_windows(self):
        # Read from the shared memory KWin reads the icon from, by a proxy on the program's
        # connection to KWin; compared with the X11 window's icon, which xprop reads.
        with wl.Session("kwin") as session:
            observed = "wheelview-observed"
            source = os.environ.get("WHEELVIEW_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
            observer = protocol_observer.Observer(os.path.join(session.runtime, observed),
                                                  os.path.join(session.runtime, session.socket),
                                                  glob.glob(os.path.join(source, "ui/platform/wayland/protocols/*.xml")))
            try:
                program = session.launch(WAYLAND_DISPLAY=observed, WAYLAND_DEBUG="1")
                xh.wait_until(lambda: program.process.poll() is None and wl.window_frames(program.log()),
                              "the window's first frame")
                if '"xdg_toplevel_icon_manager_v1"' not in program.log():
                    self.skipTest("this KWin takes no icons from Wayland clients (xdg-toplevel-icon)")
                icon = xh.wait_until(lambda: observer.failure or observer.icons_set and observer.icons_set[-1],
                                     "the icon set on the window")
                self.assertIsNone(observer.failure, "the observer read the program's requests")
                self.assertEqual(len(observer.icons_set), 1, "the icon is set once")
            finally:
                observer.close()
        x11 = x11_icon()
        self.assertEqual([(buffer.width, buffer.height) for _, buffer in icon], ICON_SIZES)
        for scale, buffer in icon:
            with self.subTest(size=buffer.width):
                self.assertEqual((scale, buffer.format, buffer.stride), (1, WL_SHM_FORMAT_ARGB8888, 4 * buffer.width))
                self.assertIsNone(premultiplied_mismatch(buffer, x11[buffer.width]))


class IconAbsent(unittest.TestCase):
    def test_no_icon_and_no_error_where_none_is_offered(self):
        for compositor in ("sway", "weston", "mutter"):
            with self.subTest(compositor=compositor):
                wl.in_fresh_sessions(self, self.without_icon, compositor)

    def without_icon(self, compositor):
        with wl.Session(compositor) as session:
            program = session.launch(WAYLAND_DEBUG="1")
            # The icon is set as the window is shown, before its first frame.
            xh.wait_until(lambda: program.process.poll() is None and wl.window_frames(program.log()),
                          "the window's first frame")
            log = program.log()
            self.assertNotIn('"xdg_toplevel_icon_manager_v1"', log, f"{compositor} offers no icons")
            self.assertNotIn("xdg_toplevel_icon", log.replace('"xdg_toplevel_icon_manager_v1"', ""))
            self.assertNotIn("wl_display@1.error(", log)
            self.assertEqual(program.messages(), "", "nothing written but the protocol log")
            self.assertIsNone(program.process.poll(), "the program runs on")


if __name__ == "__main__":
    unittest.main()
