"""The native Wayland window where sway decides its size and scale: tiled (no floating rule), it
takes the tile's size, also after a scale change; across two outputs of scales 1 and 2 it keeps
its logical size and draws a buffer at each output's scale. Each time the last frame the program
committed (read from libwayland's protocol log) must be a buffer of the client area times the
scale, at that buffer scale, and the screenshot taken at the output's scale must be the picture
stretched to exactly that many pixels (a buffer drawn at scale 1 and enlarged by the compositor
is not); then the wheel and a close with exit code 0."""

import unittest

import wlharness as wl
from wlharness import xh

SELECT = f"[app_id={xh.PROGRAM_ID}]"


def wheel_and_close(test, session, program):
    program.point_at(300, 200)
    session.press("button4")
    program.wait_title(xh.WHEEL_UP_TITLE)
    session.press("button5")
    program.wait_title(xh.WHEEL_DOWN_TITLE)
    session.swaymsg(SELECT, "kill")
    xh.assert_clean_exit(test, program)


class Tiled(unittest.TestCase):
    def test_the_window_takes_the_tile(self):
        with wl.Session(floating=False) as session:
            program = session.launch(WAYLAND_DEBUG="1")
            program.view()
            # The only window of the workspace: its tile is the whole 3840 x 2160 output, less
            # sway's border and title bar (a few dozen pixels), never the 948 x 587 it asked for.
            width, height = wl.wait_client_picture(program, scale=1, frame_log=True)
            self.assertTrue(3800 <= width <= 3840 and 2100 <= height <= 2160, (width, height))
            session.swaymsg("output", wl.OUTPUT, "scale", "2")
            # The output is 1920 x 1080 logical pixels now, and the tile with it.
            scaled = wl.wait_client_picture(program, scale=2, frame_log=True)
            self.assertTrue(1880 <= scaled[0] <= 1920 and 1040 <= scaled[1] <= 1080, scaled)
            print(f"\ntiled: {width} x {height} at scale 1, {scaled[0]} x {scaled[1]} logical at scale 2")
            wheel_and_close(self, session, program)


class TwoOutputs(unittest.TestCase):
    def test_moved_across_outputs_of_scales_1_and_2_and_back(self):
        # (output, its scale): the logical size stays 948 x 587 (96 DPI at scale 1, 192 at 2).
        moves = [(wl.SECOND_OUTPUT, 2), (wl.OUTPUT, 1)]
        with wl.Session(second_output_scale=2) as session:
            # A new window opens on the focused output, which sway 1.10 does not make the first.
            session.swaymsg("focus", "output", wl.OUTPUT)
            program = session.launch(WAYLAND_DEBUG="1")
            program.view()
            wl.wait_client_picture(program, scale=1, frame_log=True, fits=lambda size: size == (948, 587))
            for output, scale in moves:
                with self.subTest(output=output):
                    session.swaymsg(SELECT, "move", "container", "to", "output", output)
                    session.swaymsg(SELECT, "move", "position", "100", "100")
                    wl.wait_client_picture(program, scale=scale, frame_log=True, fits=lambda size: size == (948, 587))
            wheel_and_close(self, session, program)


if __name__ == "__main__":
    unittest.main()
