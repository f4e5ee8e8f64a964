"""A window uncovered in part repaints that part right on every pixel path: converted to 16 and
30 bits, dithered onto an 8-bit colour cube, and without shared memory (plain requests at 24 bits,
and at 16, converted, an image larger than one request takes, sent in several).

Another window is put over an odd rectangle across the red cross (its edges on no stretch step
and no dither cell), then taken away: the server exposes only that rectangle. The whole window
must then be exactly what its first full paint showed, which is itself checked against the
decoded picture as the visual shows it; ordered dithering and request edges depend on where a
pixel is, so a partial paint that is off by a row or a column, or converts from the wrong place, shows."""

import struct
import subprocess
import unittest

import xharness as xh
from display_sockets import Relay
from test_displays import CUBE, picture_mismatch

# (name, Xvfb depth, more Xvfb options, how the visual shows colours, as in test_displays)
PIXEL_PATHS = [
    ("TrueColor 16", 16, [], (5, 6, 5)),
    ("TrueColor 30", 30, [], (10, 10, 10)),
    ("PseudoColor 8", 8, [], CUBE),
    ("TrueColor 24 without MIT-SHM", 24, ["-extension", "MIT-SHM"], (8, 8, 8)),
    ("TrueColor 16 without MIT-SHM, in several requests", 16, ["-extension", "MIT-SHM"], (5, 6, 5)),
]
# The cover, in client coordinates of the 948 x 587 window: across the cross at (474, 293).
COVER = (401, 251, 151, 97)


def first_difference(image, before):
    """None when image is before, pixel for pixel; else the first pixel that differs."""
    if (image.width, image.height) != (before.width, before.height):
        return f"a {image.width}x{image.height} window, {before.width}x{before.height} before"
    if image.rgb == before.rgb:
        return None
    index = next(i for i in range(0, len(image.rgb), 3) if image.rgb[i:i + 3] != before.rgb[i:i + 3]) // 3
    x, y = index % image.width, index // image.width
    return f"pixel ({x}, {y}) is {image.pixel(x, y)}, {before.pixel(x, y)} before it was covered"


class PartialRepaints(unittest.TestCase):
    def test_an_uncovered_part_is_repainted_as_it_was(self):
        for name, depth, options, colours in PIXEL_PATHS:
            with self.subTest(name), xh.XSession(depth=depth, xvfb_args=options) as session:
                program = session.launch()
                program.wait_size(*xh.CLIENT_96)
                before = xh.wait_for_picture(program.screenshot, "the first full paint",
                                             lambda image: picture_mismatch(image, colours))
                geometry = program.geometry()
                x, y, width, height = COVER
                cover = session.spawn(["xmessage", "-geometry", f"{width}x{height}+{geometry.x + x}+{geometry.y + y}",
                                       "cover"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                xh.wait_until(lambda: first_difference(program.screenshot(), before), "the cover over the picture")
                session._end(cover)
                xh.wait_for_picture(program.screenshot, "the uncovered part repainted",
                                    lambda image: first_difference(image, before))

                program.click(4)
                xh.wait_until(lambda: program.title() == xh.WHEEL_UP_TITLE, "the wheel-up title")
                session.run([xh.helper_path("send_close"), str(program.window())])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing on stderr")



SHM_PUT_IMAGE = 3  # MIT-SHM's minor opcode
SHM_COMPLETION = 0  # MIT-SHM's event, from its first event code
BUTTON_PRESS = 4  # the core event, and XInput 2's event type (in a generic event)
GENERIC_EVENT = 35


def shm_puts(relay, window, since=0):
    """The rows (first, count) of each MIT-SHM put into window in relay.requests[since:], each
    with its index there."""
    major = relay.extensions["MIT-SHM"][0]
    puts = []
    for index, (_, request) in enumerate(relay.requests[since:], since):
        if request[0] == major and request[1] == SHM_PUT_IMAGE and struct.unpack("<I", request[4:8])[0] == window:
            src_y, _, height = struct.unpack("<HHH", request[18:24])
            puts.append((index, src_y, height))
    return puts


class Bands(unittest.TestCase):
    """The first paint goes whole, in one put. A large repaint after it goes in bands, one per turn
    of the loop, and input that comes meanwhile is answered between two bands. A relay between
    the program and the server keeps back the server's word that the first band has been read
    (the program paints the next band only after it) until a wheel step has come behind it: the
    program then has both queued, and must set the title before it puts the second band."""

    def test_a_wheel_step_is_answered_between_two_bands(self):
        with xh.XSession() as session:
            relay = Relay(session.display)
            self.addCleanup(relay.close)
            program = session.launch(env=session.env(DISPLAY=relay.display.name))
            window = program.window()
            program.wait_size(*xh.CLIENT_96)
            xh.wait_for_picture(program.screenshot, "the first frame")
            # (An exposure after it may ask for more: the first put is the first paint's.)
            self.assertEqual(shm_puts(relay, window)[0][1:], (0, xh.CLIENT_96[1]), "the first paint: one put of every row")

            session.run(["xdotool", "windowmove", "--sync", str(window), "0", "0"])  # room for the larger size
            shm_event = relay.extensions["MIT-SHM"][1]
            since = len(relay.requests)
            xi = relay.extensions.get("XInputExtension", (None,))[0]

            def button_press(packet):  # core, or XInput 2's where the program asked for those
                if packet[0] & 0x7F == GENERIC_EVENT:
                    return packet[1] == xi and struct.unpack("<H", packet[8:10])[0] == BUTTON_PRESS
                return packet[0] & 0x7F == BUTTON_PRESS

            relay.hold(lambda packet: packet[0] & 0x7F == shm_event + SHM_COMPLETION, button_press)
            # About 1.9 million pixels to repaint, several bands' worth.
            session.run(["xdotool", "windowsize", str(window), "1900", "1000"])
            xh.wait_until(relay.holding.is_set, "the first band's put, read by the server")
            self.assertEqual(len(shm_puts(relay, window, since)), 1, "one band put before its completion")
            program.click(4)
            program.wait_title(xh.WHEEL_UP_TITLE)
            xh.wait_for_picture(program.screenshot, "the picture at 1900 x 1000")

            puts = shm_puts(relay, window, since)
            title = next(index for index, (_, request) in enumerate(relay.requests[since:], since)
                         if xh.WHEEL_UP_TITLE in request)
            print(f"\nthe repaint at 1900 x 1000 in {len(puts)} puts of rows {[put[1:] for put in puts]}; "
                  f"the title set after put 1")
            self.assertGreater(len(puts), 2, "the repaint went in bands")
            self.assertEqual(puts[0][1], 0, "the top band first")
            self.assertLess(puts[0][0], title, "the title set after the first band")
            self.assertLess(title, puts[1][0], "the title set before the second band")
            # Exposures that come after the first band may add rows it had painted already.
            rows = {row for _, first, count in puts for row in range(first, first + count)}
            self.assertEqual(rows, set(range(1000)), f"the bands cover every row: {puts}")


if __name__ == "__main__":
    unittest.main()
