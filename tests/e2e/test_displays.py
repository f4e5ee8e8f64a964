"""The picture on every kind of X display: TrueColor of 30, 24, 16, 15 and 8 bits, 8-bit
PseudoColor, StaticGray and GrayScale (also with a full default colormap), without MIT-SHM and
with shared memory the server cannot attach (a display reached over TCP); and the window's place
on several RandR monitors and on a screen smaller than the window.

Each screenshot is compared with the decoded picture as the visual shows it: exactly, with the
channels cut to the visual's widths, on TrueColor; on indexed visuals every pixel must be one of
the allocated cube's colours (or a grey) within one dither step of its picture pixel. The time
from launch to the first frame is printed per depth beside the 24-bit one, not asserted."""

import re
import signal
import statistics
import struct
import subprocess
import unittest

import xharness as xh

# (name, Xvfb depth, more Xvfb options, how it shows colours: the bits of red, green and blue,
# or CUBE or GREY for indexed visuals)
CUBE, GREY = "cube", "grey"
DISPLAYS = [
    ("TrueColor 24", 24, [], (8, 8, 8)),
    ("TrueColor 30", 30, [], (10, 10, 10)),
    ("TrueColor 16", 16, [], (5, 6, 5)),
    ("TrueColor 15", 15, [], (5, 5, 5)),
    ("TrueColor 8", 8, ["-cc", "4"], (3, 3, 2)),
    ("PseudoColor 8", 8, [], CUBE),
    ("StaticGray 8", 8, ["-cc", "0"], GREY),
    ("GrayScale 8", 8, ["-cc", "1"], GREY),
]
RUNS = 3  # launches per display, for the first-frame time

def luma(r, g, b):
    return round(0.299 * r + 0.587 * g + 0.114 * b)


def level_values(levels):
    """The 8-bit values of a ramp of `levels` steps, as a colormap's 16-bit colours read back."""
    return {(level * 65535 // (levels - 1)) >> 8 for level in range(levels)}


def ramp_levels(values, candidates):
    """The coarsest of the candidate ramps that holds every value seen; None when none does."""
    for levels in sorted(candidates):
        if values <= level_values(levels):
            return levels
    return None


def indexed_mismatch(image, grey):
    """None when every pixel of an indexed window is a colour of a cube (6, 5 or 4 levels a
    channel) or a grey of a ramp (256 down to 16 levels), and each sampled one (stretch_samples)
    within one step of that ramp of the picture pixel it shows (its luma, for grey); else a
    description of what is wrong."""
    picture = xh.decoded_picture()
    rgb = image.rgb
    values = set(rgb)
    levels = ramp_levels(values, (256, 128, 64, 32, 16) if grey else (6, 5, 4))
    if levels is None:
        return f"channel values {sorted(values)} fit no colour cube or grey ramp"
    step = -(-255 // (levels - 1))
    wrong = 0
    first = None
    for (x, y), (source_x, source_y) in xh.stretch_samples(image.width, image.height):
        r, g, b = image.pixel(x, y)
        sr, sg, sb = picture.pixel(source_x, source_y)
        if grey:
            ok = r == g == b and abs(r - luma(sr, sg, sb)) <= step
        else:
            ok = abs(r - sr) <= step and abs(g - sg) <= step and abs(b - sb) <= step
        if not ok:
            wrong += 1
            if first is None:
                first = f"pixel ({x}, {y}) is {(r, g, b)}, picture pixel {(sr, sg, sb)}"
    if first is None:
        return None
    return f"{levels} levels: {wrong} sampled pixels more than {step} off; first: {first}"


def low_bits_mismatch(xwd):
    """For channels wider than 8 bits: None when each one's bits below the top 8 repeat its top bits
    (255 shows as full 1023, 128 as 514), else the first pixel where they do not."""
    fields = struct.unpack(">25I", xwd[:100])
    header_size, width, height, byte_order, bytes_per_line, masks, ncolors = (
        fields[0], fields[4], fields[5], fields[7], fields[12], fields[14:17], fields[19])
    pixels = xwd[header_size + ncolors * 12:]
    endian = "<" if byte_order == 0 else ">"
    for y in range(height):
        row = struct.unpack_from(f"{endian}{width}I", pixels, y * bytes_per_line)
        for x, pixel in enumerate(row):
            for mask in masks:
                shift = (mask & -mask).bit_length() - 1
                bits = bin(mask).count("1")
                field = (pixel & mask) >> shift
                top = field >> (bits - 8)
                if field != (top << (bits - 8)) | (top >> (16 - bits)):
                    return f"pixel ({x}, {y}) has the {bits}-bit field {field:#x} for the 8-bit value {top}"
    return None


def screenshot_summary(image, colours):
    """What a screenshot that passed the check showed, in words."""
    if colours in (CUBE, GREY):
        levels = ramp_levels(set(image.rgb), (256, 128, 64, 32, 16) if colours == GREY else (6, 5, 4))
        what = "grey ramp" if colours == GREY else "colour cube"
        return f"a {what} of {levels} levels, each pixel within {-(-255 // (levels - 1))} of its picture pixel"
    if min(colours) > 8:
        return "the picture in {}-{}-{}-bit channels, widened by repeating the top bits, exactly".format(*colours)
    if min(colours) == 8:
        return "the picture itself, exactly"
    return "the picture cut to {}-{}-{}-bit channels, exactly".format(*colours)


def picture_mismatch(image, colours):
    if colours in (CUBE, GREY):
        return indexed_mismatch(image, grey=colours == GREY)
    return xh.stretch_mismatch(image, xh.reduced_picture(colours))


def attached_segments(session, pid):
    """MIT-SHM segments the process created that are attached (ipcs lists them until the last detach)."""
    return [line for line in session.run(["ipcs", "-m", "-p"]).splitlines()[3:]
            if len(line.split()) >= 4 and line.split()[2] == str(pid)]


class Depths(unittest.TestCase):
    def check_screenshot(self, session, pid, bits):
        window = session.run(["xdotool", "search", "--pid", str(pid)]).split()[0]
        if bits in (CUBE, GREY):
            # The colours are the ones the screen shows: the window's colormap is the installed one.
            self.assertIn("(installed)", session.run(["xwininfo", "-id", window]))
        image = xh.wait_for_picture(
            lambda: session.screenshot(window),
            "the picture as the visual shows it", lambda image: picture_mismatch(image, bits), deadline=5)
        if bits not in (CUBE, GREY) and min(bits) > 8:
            self.assertIsNone(low_bits_mismatch(session.run(["xwd", "-id", window, "-silent"], binary=True)))
        return screenshot_summary(image, bits)

    def test_each_depth_shows_the_picture(self):
        medians = {}
        shown = {}
        for name, depth, options, colours in DISPLAYS:
            with self.subTest(name), xh.XSession(depth=depth, xvfb_args=options) as session:
                if colours == GREY:
                    # The red cross that first_frame_timer looks for is about as light as the blue.
                    program = session.launch()
                    program.wait_viewable()
                    shown[name] = self.check_screenshot(session, program.pid, colours)
                    program.process.send_signal(signal.SIGTERM)
                    self.assertEqual(program.wait_exit(), 0)
                    self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")
                    continue
                times = []
                for run in range(RUNS):
                    launch = xh.TimedLaunch(session)
                    if run == 0:
                        shown[name] = self.check_screenshot(session, launch.pid, colours)
                    times.append(launch.frame_ms)
                    self.assertEqual(launch.end(), 0, "the program's exit code")
                    self.assertEqual(launch.timer.stderr.read(), b"", "nothing on stderr")
                medians[name] = statistics.median(times)
        base = medians.get("TrueColor 24")
        print()
        for name, summary in shown.items():
            ms = medians.get(name)
            timing = f"; first frame {ms:.1f} ms" + (f" ({ms / base:.2f} x 24-bit)" if base else "") if ms else ""
            print(f"{name}: {summary}{timing}")


class FullColormap(unittest.TestCase):
    def test_a_full_default_colormap_gives_a_colormap_of_its_own_that_the_window_manager_installs(self):
        # GrayScale: Xvfb's PseudoColor default colormap keeps a read-only 4 x 4 x 4 cube that a
        # full colormap still shares, so there the program never needs one of its own.
        # (openbox aborts when it cannot get its own colours in a full colormap; icewm copes.)
        with xh.XSession(depth=8, xvfb_args=["-cc", "1"], window_manager="icewm") as session:
            filler = session.spawn([xh.helper_path("colormap_filler")], stdout=subprocess.PIPE)
            self.assertEqual(filler.stdout.readline(), b"ready\n")
            default = re.search(r"Colormap: (0x[0-9a-f]+)", session.run(["xwininfo", "-root"])).group(1)
            program = session.launch()
            program.wait_viewable()
            window = str(program.window())
            session.run(["xdotool", "windowactivate", "--sync", window])
            # The window manager installs the colormap of the window that has the focus.
            info = xh.wait_until(lambda: (text := session.run(["xwininfo", "-id", window])) and
                                 "(installed)" in text and text, "the window's colormap installed")
            self.assertNotIn(f"Colormap: {default} ", info, "a colormap of the program's own")
            xh.wait_for_picture(program.screenshot, "the picture in the program's own colormap",
                                lambda image: picture_mismatch(image, GREY), deadline=5)
            program.process.send_signal(signal.SIGTERM)
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(program.process.stderr.read(), b"")


class SharedMemory(unittest.TestCase):
    def test_without_usable_shared_memory_the_picture_goes_out_by_plain_requests(self):
        # (case, depth, Xvfb options, over TCP, shared memory expected)
        cases = [
            ("local", 24, [], False, True),
            ("local, converted", 16, [], False, True),
            ("no MIT-SHM", 24, ["-extension", "MIT-SHM"], False, False),
            ("no MIT-SHM, converted", 16, ["-extension", "MIT-SHM"], False, False),
            ("attach refused over TCP", 16, [], True, False),
        ]
        for case, depth, options, tcp, shared in cases:
            with self.subTest(case), xh.XSession(depth=depth, xvfb_args=options, tcp=tcp) as session:
                program = session.launch()
                bits = (8, 8, 8) if depth == 24 else (5, 6, 5)
                for size in (None, (1700, 1000)):  # the first frame, then a larger one
                    if size:
                        window = str(program.window())
                        session.run(["xdotool", "windowmove", window, "0", "0", "windowsize", window, *map(str, size)])
                        program.wait_size(*size)
                    else:
                        program.wait_viewable()
                    xh.wait_for_picture(program.screenshot, f"the picture at {size or 'the first show'}",
                                        lambda image: picture_mismatch(image, bits), deadline=5)
                self.assertEqual(bool(attached_segments(session, program.pid)), shared,
                                 "a shared segment attached" if shared else "no shared segment attached")
                self.assertEqual(len(session.run(["xdotool", "search", "--pid", str(program.pid)]).split()), 1,
                                 "one window: no error box")
                program.process.send_signal(signal.SIGTERM)
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"")


class Placement(unittest.TestCase):
    def test_centred_on_the_work_area_of_the_monitor_it_opens_on(self):
        # Monitor A (left, 1280 x 1024) holds the window's first place; B is larger. _NET_WORKAREA
        # has one area per desktop, and the current desktop's cuts a bar off A's top.
        with xh.XSession(screen=(3840, 1440), dpi=120) as session:
            session.set_monitors([("A", 0, 0, 1280, 1024), ("B", 1280, 0, 2560, 1440)])
            session.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                         "0, 0, 3840, 1440, 0, 60, 3840, 1380"])
            session.run(["xprop", "-root", "-f", "_NET_CURRENT_DESKTOP", "32c", "-set", "_NET_CURRENT_DESKTOP", "1"])
            self.assertIn("Monitors: 2", session.run(["xrandr", "--listmonitors"]))
            program = session.launch()
            geometry = program.wait_viewable()
            width, height = xh.client_size_at(120)
            self.assertEqual((geometry.width, geometry.height), (width, height), "scaled for 120 DPI")
            # A's work area: 0, 60, 1280 x 964; 1185 x 734 centred there: 95 / 2 = 47.5, 60 + 230 / 2.
            self.assertEqual((geometry.x, geometry.y), (47, 175))

    def test_a_screen_smaller_than_the_window(self):
        # 948 x 587 on 800 x 600: the left edge on the work area's, centred downwards; under openbox
        # the frame is taller than the work area, so its top edge goes to the work area's too.
        with self.subTest("no window manager"), xh.XSession(screen=(800, 600)) as session:
            geometry = session.launch().wait_viewable()
            # 13 / 2 = 6.5: the odd pixel goes below.
            self.assertEqual((geometry.x, geometry.y, geometry.width, geometry.height), (0, 6, 948, 587))
        with self.subTest("openbox"), xh.XSession(screen=(800, 600), window_manager=True) as session:
            area_x, area_y, _area_w, area_h = session.workarea()
            program = session.launch()
            client = program.wait_viewable()
            left, right, top, bottom = xh.wait_until(program.frame_extents, "_NET_FRAME_EXTENTS")
            self.assertGreater(top + bottom + 587, area_h, "the frame is taller than the work area")
            self.assertEqual((client.width, client.height), (948, 587))
            # Once openbox has told the frame at the map, the window moves for it, once.
            xh.wait_until(lambda: ((g := program.geometry()).x - left, g.y - top) == (area_x, area_y),
                          f"the frame's corner at the work area's, {(area_x, area_y)}", deadline=5)


if __name__ == "__main__":
    unittest.main()
