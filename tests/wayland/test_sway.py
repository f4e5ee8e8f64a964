"""The native Wayland window in a headless sway: identity, size, the picture at scales 1 and 2
and across a live scale change, the wheel, idling, and how the program ends."""

import os
import re
import signal
import unittest

import wlharness as wl
from wlharness import xh


class Window(xh.SharedProgramTestCase):
    """One program in one compositor at scale 1, shared by the tests of the class."""

    @classmethod
    def open_session(cls):
        return wl.Session()

    @classmethod
    def start_program(cls, session):
        program = session.launch()
        cls.initial = program.view()
        return program

    def test_title_app_id_and_logical_size(self):
        self.assertEqual(self.initial["name"].encode(), b"Form1")
        self.assertEqual(self.initial["app_id"], xh.PROGRAM_ID)
        inner = self.initial["window_rect"]
        self.assertEqual((inner["width"], inner["height"]), xh.CLIENT_96)

    def test_no_libdecor_beside_the_compositors_title_bar(self):
        self.assertFalse(wl.maps_library(self.program.pid, "libdecor"))

    def test_picture_pixel_for_pixel(self):
        image = xh.wait_for_picture(self.program.screenshot)
        self.assertEqual((image.width, image.height), xh.CLIENT_96)

    def test_wheel_sets_the_title(self):
        # (buttons pressed in a row, at a point of the client area, title expected afterwards)
        steps = [
            (["button4"], (100, 100), xh.WHEEL_UP_TITLE),
            (["button5"], (100, 100), xh.WHEEL_DOWN_TITLE),
            (["button5", "button5", "button4"], (900, 500), xh.WHEEL_UP_TITLE),
            (["button4", "button4", "button4", "button5"], (1, 1), xh.WHEEL_DOWN_TITLE),
            (["button4"], (947, 586), xh.WHEEL_UP_TITLE),  # the last pixel of the client area
        ]
        for buttons, (x, y), expected in steps:
            with self.subTest(buttons=buttons, at=(x, y)):
                self.program.point_at(x, y)
                for button in buttons:
                    self.session.press(button)
                self.program.wait_title(expected)

    def test_touchpad_and_horizontal_scrolling(self):
        # Continuous scrolling has no notches: each event is one step, however short; the
        # horizontal axis never sets the title.
        self.program.point_at(400, 300)
        for source, axis, value, start, expected in [
            ("finger", "v", 0.25, xh.WHEEL_UP_TITLE, xh.WHEEL_DOWN_TITLE),        # a quarter unit down: one step down
            ("finger", "v", -0.05, xh.WHEEL_DOWN_TITLE, xh.WHEEL_UP_TITLE),       # a twentieth up: one step up
            ("continuous", "v", 40, xh.WHEEL_UP_TITLE, xh.WHEEL_DOWN_TITLE),
            ("finger", "h", 5, None, None),          # sideways: no change, from either title
            ("wheel", "h", -15, None, None),
        ]:
            with self.subTest(source=source, axis=axis, value=value):
                if expected is None:
                    wl.assert_not_a_wheel_step(self, self.session, self.program,
                                               lambda: self.session.scroll(source, axis, value))
                    continue
                self.session.press("button4" if start == xh.WHEEL_UP_TITLE else "button5")
                self.program.wait_title(start)
                self.session.scroll(source, axis, value)
                self.program.wait_title(expected)

    def test_no_processor_time_while_idle(self):
        # A wheel step whose title has come back: the program has handled all that came before.
        self.program.point_at(400, 300)
        for button, title in (("button4", xh.WHEEL_UP_TITLE), ("button5", xh.WHEEL_DOWN_TITLE)):
            self.session.press(button)
            self.program.wait_title(title)
        xh.assert_idle(self, self.program.pid, 2.0)


class Cursor(unittest.TestCase):
    def test_sets_an_arrow_when_the_pointer_enters(self):
        # Read from libwayland's own protocol log: the request, and the arrow's buffer on its surface.
        with wl.Session() as session:
            program = session.launch(WAYLAND_DEBUG="1")
            program.view()
            program.point_at(200, 200)

            def cursor_set():
                text = program.log()
                match = re.search(r"-> wl_pointer@\d+\.set_cursor\(\d+, wl_surface@(\d+), \d+, \d+\)", text)
                return match and re.search(rf"-> wl_surface@{match.group(1)}\.attach\(wl_buffer@", text) and match
            xh.wait_until(cursor_set, "the program to set its cursor")


class Resize(unittest.TestCase):
    def test_resize_follows_the_compositor(self):
        # sway sizes the container, title bar and borders included: the client area is what its
        # window_rect says, a little smaller than asked.
        with wl.Session() as session:
            program = session.launch()
            program.view()
            for width, height in [(600, 400), (1300, 700), (300, 900)]:
                with self.subTest(size=(width, height)):
                    session.swaymsg(f"[app_id={xh.PROGRAM_ID}]", "resize", "set", str(width), str(height))

                    def take():
                        _, _, w, h = program.content()
                        if not (width - 10 <= w <= width and height - 40 <= h <= height):
                            return None
                        image = program.screenshot()
                        image.client = (w, h)
                        return image

                    xh.wait_for_stretch(take, f"the picture stretched to the client area of a {width}x{height} window")


class Scale(unittest.TestCase):
    def assert_picture_at(self, program, scale):
        """The picture exactly at the output's scale: a buffer drawn at the logical size and
        enlarged by the compositor would repeat every pixel and match no stretch to that size."""
        x, y, width, height = program.content()
        self.assertEqual((width, height), xh.CLIENT_96, "the logical size stays")
        expected = xh.client_size_at(96 * scale)
        xh.wait_for_picture(lambda: program.screenshot(scale), f"the picture drawn at {expected[0]}x{expected[1]}")

    def test_started_at_scale_2(self):
        with wl.Session(scale=2) as session:
            program = session.launch()
            program.view()
            self.assert_picture_at(program, 2)

    def test_live_scale_change(self):
        with wl.Session() as session:
            program = session.launch()
            program.view()
            self.assert_picture_at(program, 1)
            for scale in (2, 1):
                with self.subTest(scale=scale):
                    session.set_scale(scale)
                    self.assert_picture_at(program, scale)
            # The wheel still reaches the picture after the changes.
            program.point_at(500, 300)
            session.press("button5")
            program.wait_title(xh.WHEEL_DOWN_TITLE)


def span_3x3(image, pick):
    """Each inner pixel's channels, as pick (min or max) takes them over the pixel and its eight
    neighbours: one bytes object per inner row."""
    rows = [bytes(map(pick, row[:-6], row[3:-3], row[6:])) for row in map(image.row, range(image.height))]
    return [bytes(map(pick, *rows[y - 1:y + 2])) for y in range(1, image.height - 1)]


def filtered_figures(shown, exact):
    """How shown differs from exact (same size): the pixels that differ at all, the largest
    difference in a channel, and the inner channels outside what exact's pixel and its eight
    neighbours span, give or take 1 (what a filter of a shift below a pixel can make of them)."""
    differing = sum(shown.rgb[i:i + 3] != exact.rgb[i:i + 3] for i in range(0, len(shown.rgb), 3))
    largest = max(map(lambda a, b: abs(a - b), shown.rgb, exact.rgb))
    lows, highs = span_3x3(exact, min), span_3x3(exact, max)
    outside = 0
    for y in range(1, shown.height - 1):
        inner = shown.row(y)[3:-3]
        outside += sum(v + 1 < low or v > high + 1 for v, low, high in zip(inner, lows[y - 1], highs[y - 1]))
    return differing, largest, outside


class FractionalScalePicture(unittest.TestCase):
    """The picture at 125 % and 150 % (sway 1.10), whose buffer sway shows through the viewport.
    Where the client area starts on a whole output pixel, the screenshot is the picture stretched
    pixel for pixel to the client area at 120 or 144 DPI. sway centres a window on logical
    pixels, which at 125 % can fall on half an output pixel: there sway filters the buffer
    (measured with sway 1.10: centred at (1062, 582) logical, output pixel (1327.5, 727.5),
    452,478 of the 1185 x 734 pixels differ from the whole-pixel screenshot, 315,831 of them by 1,
    96,009 by 2, the rest by up to 192 along the red cross). So the picture is checked where it
    is whole, and what sway filters only against that."""

    def test_exact_on_whole_pixels_and_only_filtered_between(self):
        if wl.sway_release() == "1.7":
            self.skipTest("sway 1.7 has no fractional scales: it shrinks a buffer of scale 2")
        for scale in (1.25, 1.5):
            client = xh.client_size_at(round(96 * scale))
            with self.subTest(scale=scale), wl.Session(scale=scale) as session:
                program = session.launch()
                program.view()
                # Logical (400, 400) is output pixel (500, 500) at 125 %, (600, 600) at 150 %.
                program.move_client_to(400, 400)
                exact = xh.wait_for_picture(lambda: program.output_pixels(client, scale),
                                            f"the picture drawn at {client[0]}x{client[1]}")
                session.swaymsg(f"[pid={program.pid}]", "move", "position", "center")
                x, y, _, _ = program.content()
                if (x * scale).is_integer() and (y * scale).is_integer():
                    xh.wait_for_picture(lambda: program.output_pixels(client, scale),
                                        f"the picture at ({x}, {y}) at {scale}")
                    continue

                def beyond_filtering(shown):
                    differing, largest, outside = filtered_figures(shown, exact)
                    return (f"{differing} pixels differ, by up to {largest}; {outside} channels beyond "
                            f"a filter's reach") if outside else None
                xh.wait_for_picture(lambda: program.output_pixels(client, scale),
                                    f"the picture filtered at ({x}, {y}), between output pixels at {scale}",
                                    beyond_filtering)


class Ending(unittest.TestCase):
    def test_ends_with_0(self):
        for how in ("kill", "SIGTERM", "compositor gone"):
            with self.subTest(how=how):
                with wl.Session() as session:
                    program = session.launch()
                    program.view()
                    if how == "kill":
                        session.swaymsg(f"[app_id={xh.PROGRAM_ID}]", "kill")
                    elif how == "SIGTERM":
                        os.kill(program.pid, signal.SIGTERM)
                    else:
                        session.kill_compositor()
                    xh.assert_clean_exit(self, program)


if __name__ == "__main__":
    unittest.main()
