"""The program under a window manager that does not give a mapped window the size it asks for
(refusing_window_manager): one that refuses every later request with a synthetic ConfigureNotify
of the unchanged geometry, and one that gives three quarters of each side asked for. Through live
DPI changes (Xft.dpi 96 -> 120 -> 144) and a resize asked for by another client, the picture must
fill exactly the client area the window really has; then the wheel turns the title and closing
ends the program with exit code 0.

Before each step the window is painted black from outside, which the server exposes nothing for:
the picture seen afterwards is one the program painted after that step."""

import subprocess
import unittest

import xharness as xh

# (the DPI set with xrdb, or the size another client asks for; the client size the window manager
# reports being asked for, from 948 x 587 at 120 DPI the DPI table's; the client size the window
# really has then). Worked out by hand: a DPI change scales the client area the window has by
# new / old DPI, halves rounded up; the shrinking window manager gives three quarters of each side,
# rounded down.
STEPS = {
    "refuse": [
        (120, xh.client_size_at(120), xh.CLIENT_96),
        (144, (1138, 704), (948, 587)),     # still 948 x 587: x 1.2 = 1137.6, 704.4
    ],
    "shrink": [
        (120, xh.client_size_at(120), (888, 550)),  # 1185 x 0.75 = 888.75, 734 x 0.75 = 550.5
        (144, (1066, 660), (799, 495)),     # 888 x 1.2 = 1065.6, 550 x 1.2 = 660; x 0.75 = 799.5, 495
        ((1300, 800), (1300, 800), (975, 600)),
    ],
}


def wait_painted_at(program, size):
    """Until the window is size and its screenshot is the picture stretched to it."""
    def take():
        geometry = program.geometry()
        if (geometry.width, geometry.height) != size:
            return None
        image = program.screenshot()
        image.client = size
        return image

    xh.wait_for_stretch(take, f"the picture stretched to the {size[0]}x{size[1]} the window has")


class RefusingWindowManager(unittest.TestCase):
    def test_the_picture_fills_the_size_the_window_is_given(self):
        for mode, steps in STEPS.items():
            with self.subTest(mode), xh.XSession(screen=(1920, 1200), dpi=96) as session:
                manager = session.spawn([xh.helper_path("refusing_window_manager"), mode], stdout=subprocess.PIPE,
                                        bufsize=0)
                self.assertEqual(xh.next_line(manager.stdout, "the window manager's start"), "ready")
                program = session.launch()
                window = str(program.window())
                wait_painted_at(program, xh.CLIENT_96)
                for change, asked, real in steps:
                    session.run([xh.helper_path("paint_over"), window])
                    if isinstance(change, int):
                        session.set_dpi(change)
                    else:
                        session.run(["xdotool", "windowsize", window, *map(str, change)])
                    self.assertEqual(xh.next_line(manager.stdout, f"the request after {change}"),
                                     f"asked {asked[0]}x{asked[1]} gave {real[0]}x{real[1]}")
                    wait_painted_at(program, real)
                    print(f"\n{mode}, {change}: asked for {asked[0]} x {asked[1]}, painted for {real[0]} x {real[1]}")

                program.turn_wheel(4)
                program.turn_wheel(5)
                session.run([xh.helper_path("send_close"), window])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")


if __name__ == "__main__":
    unittest.main()
