"""The native Wayland window in a headless KWin, which offers fractional scales
(wp_fractional_scale_v1 with wp_viewporter): at 125 % and 150 % the buffer is the client area
scaled from 96 DPI with MulDiv, the viewport keeps the logical size, KWin draws the title bar,
the window's icon has every size of the program's icon where KWin takes icons from clients
(xdg-toplevel-icon, KWin 6), and closing the window ends the program with 0.

The buffers and the viewport are read from libwayland's protocol log (WAYLAND_DEBUG), the window
from KWin's own scripting. KWin draws no screenshots without OpenGL, so the picture's pixels are
checked in sway, not here."""

import re
import unittest

# The sizes of the program's icon (assets/icon), as X11's _NET_WM_ICON holds them.
ICON_SIZES = [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)]

import wlharness as wl
from wlharness import xh


def protocol_figures(log):
    """The preferred scales announced, the window's buffer sizes created (XRGB8888, format 1; the
    icon's are ARGB8888) and the viewport sizes set, in order."""
    scales = [int(v) for v in re.findall(r"wp_fractional_scale_v1@\d+\.preferred_scale\((\d+)\)", log)]
    buffers = [(int(w), int(h)) for w, h in re.findall(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+), \d+, 1\)", log)]
    viewports = [(int(w), int(h)) for w, h in re.findall(r"-> wp_viewport@\d+\.set_destination\((-?\d+), (-?\d+)\)", log)]
    return scales, buffers, viewports


class FractionalScale(unittest.TestCase):
    def test_buffer_viewport_decorations_and_closing(self):
        # (scale, the DPI it makes): 733.75 rounds up at 120, 880.5 (a half) away from zero at 144
        for scale, dpi in [(1.25, 120), (1.5, 144)]:
            client = xh.client_size_at(dpi)
            with self.subTest(scale=scale), wl.Session("kwin", scale=scale) as session:
                program = session.launch(WAYLAND_DEBUG="1")

                def window():
                    if program.process.poll() is not None:
                        raise AssertionError(f"the program exited with {program.process.returncode}")
                    return next((w for w in session.kwin_windows() if w["pid"] == program.pid), None)
                shown = xh.wait_until(window, "the program's window in KWin")
                self.assertEqual(shown["caption"], "Form1")
                self.assertEqual(shown["appId"], xh.PROGRAM_ID)
                # KWin 6 puts the window on whole device pixels: 587 at 1.25 shows as 587.2.
                self.assertEqual(tuple(round(v) for v in shown["buffer"][2:]), xh.CLIENT_96,
                                 "the logical size stays 948 x 587")
                # Server-side decorations: KWin draws the title bar, above the client area, and
                # beside and below it no more than Breeze's outline (none in KWin 5, a device
                # pixel or two in KWin 6).
                self.assertFalse(shown["noBorder"])
                frame_x, frame_y, frame_width, frame_height = shown["frame"]
                buffer_x, buffer_y, buffer_width, buffer_height = shown["buffer"]
                self.assertGreater(buffer_y - frame_y, 10, f"a title bar in {shown['frame']} above {shown['buffer']}")
                borders = (buffer_x - frame_x, frame_x + frame_width - buffer_x - buffer_width,
                           frame_y + frame_height - buffer_y - buffer_height)
                self.assertTrue(all(0 <= border < 2 for border in borders),
                                f"left, right and bottom borders {borders} of {shown['frame']} around {shown['buffer']}")
                self.assertFalse(wl.maps_library(program.pid, "libdecor"))

                # (KWin 5 offers no xdg-toplevel-icon: there the session's clean end is the check.)
                # The icon comes just behind the first frame, with a commit of its own.
                if '"xdg_toplevel_icon_manager_v1"' in program.log():
                    def icon_sizes():
                        return [(int(w), int(h)) for w, h in re.findall(r"QSize\((\d+), (\d+)\)", window()["icon"])]
                    xh.wait_until(lambda: icon_sizes() == ICON_SIZES, f"KWin to show the icon in the sizes {ICON_SIZES}")

                def figures():
                    scales, buffers, viewports = protocol_figures(program.log())
                    return buffers and viewports and (scales, buffers, viewports)
                scales, buffers, viewports = xh.wait_until(figures, "a buffer and its viewport")
                self.assertEqual(scales[-1], round(scale * 120), "wp_fractional_scale_v1 announced the scale")
                self.assertEqual(buffers[-1], client, "the buffer holds the client area at the scale's DPI")
                self.assertEqual(set(buffers), {client}, "no buffer at another size was ever made")
                self.assertEqual(viewports[-1], xh.CLIENT_96, "the viewport shows it at the logical size")

                session.kwin_close(program.pid)
                xh.assert_clean_exit(self, program)
                # KWin sends configures that keep the size (the window activated, its frame
                # drawn): over the whole run, each was answered by a commit of the frame on
                # screen, not a new buffer.
                _, buffers, _ = protocol_figures(program.log())
                self.assertEqual(buffers, [client], "one buffer for every configure of the same size")


if __name__ == "__main__":
    unittest.main()
