"""The first frame at 125 % and 150 % in every compositor here that has fractional scales: the
buffer holds the client area at 120 or 144 DPI and a viewport shows it at the logical 948 x 587,
from the very first frame on. Read from the program's own protocol log (WAYLAND_DEBUG)."""

import unittest

import wlharness as wl
from wlharness import xh

AT_120 = (*xh.client_size_at(120), 1, xh.CLIENT_96)
AT_144 = (*xh.client_size_at(144), 1, xh.CLIENT_96)

# The first frame each compositor is shown: (width, height, buffer scale, viewport), by
# (compositor, its release where releases differ, scale); None where the release has no
# fractional scale to give a client. sway 1.7 has none: wl_output says 2, and sway shrinks that
# buffer. sway 1.10 tells a window its fractional scale only once its first frame has mapped it,
# KWin and mutter with the first configure: either way the first frame is already at the scale.
# mutter offers them from release 45 on (wp_fractional_scale_v1), with its experimental
# monitor-framebuffer scaling; gdctl, which sets the scale here, comes with release 47.
FIRST_FRAME = {
    ("sway", "1.7", 1.25): (1896, 1174, 2, None),
    ("sway", "1.7", 1.5): (1896, 1174, 2, None),
    ("sway", "1.10", 1.25): AT_120,
    ("sway", "1.10", 1.5): AT_144,
    ("kwin", None, 1.25): AT_120,
    ("kwin", None, 1.5): AT_144,
    ("mutter", "43", 1.25): None,
    ("mutter", "43", 1.5): None,
    ("mutter", "48", 1.25): AT_120,
    ("mutter", "48", 1.5): AT_144,
}
RELEASE = {"sway": wl.sway_release, "kwin": lambda: None, "mutter": wl.mutter_release}


class FirstFrameAtFractionalScale(unittest.TestCase):
    def test_first_frame_at_the_scale(self):
        for compositor in ("sway", "kwin", "mutter"):
            release = RELEASE[compositor]()
            for scale in (1.25, 1.5):
                with self.subTest(compositor=compositor, release=release, scale=scale):
                    expected = FIRST_FRAME[(compositor, release, scale)]
                    if expected is None:
                        self.skipTest(f"{compositor} {release} gives no fractional scale")
                    frame = wl.in_fresh_sessions(self, self.first_frame, compositor, scale)
                    self.assertEqual(frame, expected, f"{compositor} {release}'s first frame at {scale}")

    def first_frame(self, compositor, scale):
        with wl.Session(compositor, scale=scale) as session:
            program = session.launch(WAYLAND_DEBUG="1")
            return xh.wait_until(lambda: program.process.poll() is None and wl.window_frames(program.log()),
                                 "the window's first frame")[0]
