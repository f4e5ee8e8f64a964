"""What the program tells the window manager about itself, and that it has one top-level window."""

import re
import unittest

import xharness as xh
from display_sockets import Relay


class Identity(xh.ProgramTestCase):
    def test_properties(self):
        # (property, xprop arguments, the exact line expected)
        cases = [
            ("WM_CLASS", [], 'WM_CLASS(STRING) = "wheelview", "org.wheelview.WheelView"'),
            ("_NET_WM_PID", [], f"_NET_WM_PID(CARDINAL) = {self.program.pid}"),
            ("_NET_WM_WINDOW_TYPE", [], "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL"),
            ("WM_PROTOCOLS", [], None),
        ]
        for name, args, expected in cases:
            with self.subTest(name):
                text = self.program.xprop(*args, name).strip()
                if expected is not None:
                    self.assertEqual(text, expected)
                else:
                    self.assertIn("WM_DELETE_WINDOW", text)

    def test_icons(self):
        # The icon follows the first frame, so that it does not hold that frame up.
        def icon_sizes():
            text = self.program.xprop("-len", "1000000", "_NET_WM_ICON")
            return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", text)] or None
        sizes = xh.wait_until(icon_sizes, "the window's icon")
        self.assertEqual(sorted(sizes), [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)])
        # xprop prints "Icon" only for well-formed entries; the property must also hold exactly
        # the data of those five (2 cardinals of size plus w*h pixels each).
        raw = self.session.run(["xprop", "-len", "100000000", "-notype", "-f", "_NET_WM_ICON", "32c", "-id",
                                str(self.window), "_NET_WM_ICON"])
        values = [int(value) for value in raw.partition("=")[2].split(",")]
        self.assertEqual(len(values), sum(2 + w * h for w, h in sizes))
        images, at = {}, 0
        while at < len(values):
            width, height = values[at], values[at + 1]
            images[width] = values[at + 2:at + 2 + width * height]
            at += 2 + width * height
        # (size, x, y): ARGB, alpha not premultiplied, as another decoder reads assets/icon/*.png.
        pixels = {
            (16, 0, 0): 0x00000000, (16, 8, 8): 0xFFE81C28, (16, 12, 10): 0xFF2E70CF, (16, 1, 12): 0xCC103C88,
            (24, 12, 12): 0xFFE81C28, (24, 6, 8): 0xFF478FE2,
            (32, 16, 16): 0xFFE81C28, (32, 24, 21): 0xFF2D6FCF,
            (48, 24, 24): 0xFFE81C28, (48, 12, 16): 0xFF4890E3,
            (256, 0, 0): 0x00000000, (256, 128, 128): 0xFFE81C28, (256, 64, 85): 0xFF4991E3,
            (256, 16, 187): 0xF1103C88, (256, 192, 170): 0xFF2D6FCF,
        }
        for (size, x, y), argb in pixels.items():
            with self.subTest(size=size, x=x, y=y):
                self.assertEqual(f"{images[size][y * size + x]:08X}", f"{argb:08X}")

    def test_one_top_level_window(self):
        mask = self.resource_mask()
        windows = self.session.top_level_windows()
        ours = [w for w in windows if w & ~mask == self.window & ~mask]
        self.assertEqual(ours, [self.window], "top-level windows created by the program's connection")
        labelled = [w for w in windows
                    if f"= {self.program.pid}" in self.session.run(["xprop", "-id", str(w), "_NET_WM_PID"], check=False)
                    or "wheelview" in self.session.run(["xprop", "-id", str(w), "WM_CLASS"], check=False)]
        self.assertEqual(labelled, [self.window])
        self.assertTrue(self.program.geometry().viewable)

    @staticmethod
    def resource_mask():
        """The per-client resource id mask: every id one client makes shares the bits above it.
        The X server's default of 256 clients leaves 21 bits to each one."""
        return 0x1FFFFF


class IconWithoutBigRequests(unittest.TestCase):
    def test_no_icon_where_it_would_not_fit_in_a_request(self):
        """Without BIG-REQUESTS a request holds at most 256 KiB, fewer than the icon's values: the
        program goes on without an icon, and no X error reaches the session. A relay tells the
        program that the server has no BIG-REQUESTS."""
        with xh.XSession() as session:
            relay = Relay(session.display, hidden_extensions=["BIG-REQUESTS"])
            self.addCleanup(relay.close)
            program = session.launch(env=session.env(DISPLAY=relay.display.name))
            xh.wait_for_picture(program.screenshot, "the first frame")
            # The icon is written just after the first frame; a wheel step comes after both.
            program.turn_wheel(4)
            self.assertEqual(program.xprop("_NET_WM_ICON").strip(), "_NET_WM_ICON:  not found.")
            session.run([xh.helper_path("send_close"), str(program.window())])
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")
            self.assertGreaterEqual(relay.hidden_answers, 1, "the program asked for BIG-REQUESTS and was told none")

if __name__ == "__main__":
    unittest.main()
