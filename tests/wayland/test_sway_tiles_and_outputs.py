"""The native Wayland window where sway decides its size and scale: tiled (no floating rule), it
takes the tile's size, also after a scale change; across two outputs of scales 1 and 2 it keeps
its logical size and draws a buffer at each output's scale. Each time the last frame the program
committed (read from libwayland's protocol log) must be a buffer of the client area times the
scale, at that buffer scale, and the screenshot taken at the output's scale must be the picture
stretched to exactly that many pixels (a buffer drawn at scale 1 and enlarged by the compositor
is not); then the wheel and a close with exit code 0."""

import re
import tempfile
import unittest

import wlharness as wl
from wlharness import xh

SELECT = f"[app_id={xh.PROGRAM_ID}]"


def last_window_frame(log):
    """(width, height, buffer scale) of the last frame committed on the window's surface, from a
    WAYLAND_DEBUG log; the window's surface is the one given buffers wider than any cursor."""
    log.seek(0)
    sizes, scales, attached, last = {}, {}, {}, None
    for line in log.read().decode(errors="replace").splitlines():
        if match := re.search(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", line):
            sizes[match[1]] = (int(match[2]), int(match[3]))
        elif match := re.search(r"-> wl_surface@(\d+)\.attach\(wl_buffer@(\d+),", line):
            attached[match[1]] = sizes.get(match[2], (0, 0))
        elif match := re.search(r"-> wl_surface@(\d+)\.set_buffer_scale\((\d+)\)", line):
            scales[match[1]] = int(match[2])
        elif (match := re.search(r"-> wl_surface@(\d+)\.commit\(\)", line)) and attached.get(match[1], (0, 0))[0] > 256:
            last = (*attached[match[1]], scales.get(match[1], 1))
    return last


def wait_picture_at_scale(program, log, scale, logical=None):
    """Until the window (of the logical size given, if one is) has committed a buffer of its
    client area times scale and shows the picture stretched to it, in pixels of a screenshot at
    that scale; returns the logical size."""
    def take():
        _, _, width, height = program.content()
        if logical and (width, height) != logical:
            return None
        image = program.screenshot(scale)
        image.expected = (width * scale, height * scale)
        image.frame = last_window_frame(log)
        return image

    def mismatch(image):
        if image.frame != (*image.expected, scale):
            return f"the last frame committed is {image.frame} (width, height, scale), {(*image.expected, scale)} expected"
        if (image.width, image.height) != image.expected:
            return f"a {image.width}x{image.height} screenshot, {image.expected[0]}x{image.expected[1]} expected"
        return xh.stretch_mismatch(image)

    image = xh.wait_for_picture(take, f"the picture drawn at scale {scale}", mismatch)
    return image.expected[0] // scale, image.expected[1] // scale


def wheel_and_close(test, session, program):
    program.point_at(300, 200)
    session.press("button4")
    program.wait_title(xh.WHEEL_UP_TITLE)
    session.press("button5")
    program.wait_title(xh.WHEEL_DOWN_TITLE)
    session.swaymsg(SELECT, "kill")
    test.assertEqual(program.wait_exit(), 0)


class Tiled(unittest.TestCase):
    def test_the_window_takes_the_tile(self):
        with wl.Session(floating=False) as session, tempfile.TemporaryFile() as log:
            program = session.launch(stderr=log, WAYLAND_DEBUG="1")
            program.view()
            # The only window of the workspace: its tile is the whole 3840 x 2160 output, less
            # sway's border and title bar (a few dozen pixels), never the 948 x 587 it asked for.
            width, height = wait_picture_at_scale(program, log, 1)
            self.assertTrue(3800 <= width <= 3840 and 2100 <= height <= 2160, (width, height))
            session.swaymsg("output", wl.OUTPUT, "scale", "2")
            # The output is 1920 x 1080 logical pixels now, and the tile with it.
            scaled = wait_picture_at_scale(program, log, 2)
            self.assertTrue(1880 <= scaled[0] <= 1920 and 1040 <= scaled[1] <= 1080, scaled)
            print(f"\ntiled: {width} x {height} at scale 1, {scaled[0]} x {scaled[1]} logical at scale 2")
            wheel_and_close(self, session, program)


class TwoOutputs(unittest.TestCase):
    def test_moved_across_outputs_of_scales_1_and_2_and_back(self):
        # (output, its scale): the logical size stays 948 x 587 (96 DPI at scale 1, 192 at 2).
        moves = [(wl.SECOND_OUTPUT, 2), (wl.OUTPUT, 1)]
        with wl.Session(second_output_scale=2) as session, tempfile.TemporaryFile() as log:
            program = session.launch(stderr=log, WAYLAND_DEBUG="1")
            program.view()
            wait_picture_at_scale(program, log, 1, (948, 587))
            for output, scale in moves:
                with self.subTest(output=output):
                    session.swaymsg(SELECT, "move", "container", "to", "output", output)
                    session.swaymsg(SELECT, "move", "position", "100", "100")
                    wait_picture_at_scale(program, log, scale, (948, 587))
            wheel_and_close(self, session, program)


if __name__ == "__main__":
    unittest.main()
