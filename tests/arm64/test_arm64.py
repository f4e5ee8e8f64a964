"""The arm64 program under emulation, as an X11 client of a private Xvfb: its title, a wheel step
each way, the picture checked pixel by pixel at its first size and at 1:1, and a clean end on
SIGTERM. scripts/test-arm64.sh sets the environment: WHEELVIEW (the arm64 wheelview),
WHEELVIEW_EMULATOR (the command that runs an arm64 program here), WHEELVIEW_ARM64_HELPERS (the
arm64 build's e2e helpers: decode_picture) and WHEELVIEW_SOURCE_DIR.

The reference picture is decoded on arm64 too: libjpeg-turbo's float IDCT rounds a few pixels of
this picture differently there than on x86, so only an arm64 decode is exact for an arm64 program."""

import os
import shlex
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import xharness as xh  # noqa: E402

# An emulated start, decode and paint takes seconds where a native one takes milliseconds.
EMULATED_DEADLINE = 4 * xh.DEADLINE


def emulator():
    return shlex.split(os.environ["WHEELVIEW_EMULATOR"])


def arm64_decoded_picture():
    """assets/picture.jpg decoded by the arm64 decode_picture, run under the emulator."""
    source = os.environ["WHEELVIEW_SOURCE_DIR"]
    decoder = os.path.join(os.environ["WHEELVIEW_ARM64_HELPERS"], "decode_picture")
    data = subprocess.run([*emulator(), decoder, os.path.join(source, "assets", "picture.jpg")],
                          capture_output=True, timeout=EMULATED_DEADLINE, check=True).stdout
    picture = xh.read_ppm(data)
    if (picture.width, picture.height) != xh.PICTURE_SIZE:
        raise AssertionError(f"the picture is {picture.width}x{picture.height}")
    return picture


class Arm64Program(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.picture = arm64_decoded_picture()
        # Room for the window at the picture's own size.
        cls.session = xh.XSession(screen=(2048, 1280))

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def launch(self):
        program = self.session.launch([*emulator(), xh.program_path()])
        self.addCleanup(self.session._end, program.process)  # a failed test leaves no program behind
        xh.wait_until(lambda: program._find_window(), "the emulated program's window", EMULATED_DEADLINE)
        program.wait_viewable()
        return program

    def wait_for_picture(self, program, width, height):
        """The client area once it shows the picture stretched to width x height exactly."""
        program.wait_size(width, height)

        def take():
            image = program.screenshot()
            image.client = (width, height)
            return image

        return xh.wait_for_stretch(take, f"the picture stretched to {width}x{height}", picture=self.picture,
                                   deadline=EMULATED_DEADLINE)

    def test_title_and_wheel(self):
        program = self.launch()
        self.assertEqual(program.title(), b"Form1")
        for button in (4, 5):
            program.turn_wheel(button, deadline=EMULATED_DEADLINE)

    def test_picture_at_its_first_size_and_at_1_to_1(self):
        program = self.launch()
        window = str(program.window())
        # (size the window is given, or None for its first one): shrunk, then at 1:1, whose rows
        # are straight runs of the picture.
        for size in (None, xh.PICTURE_SIZE):
            with self.subTest(size=size):
                if size:
                    self.session.run(["xdotool", "windowmove", window, "0", "0", "windowsize", window,
                                      str(size[0]), str(size[1])])
                self.wait_for_picture(program, *(size or xh.CLIENT_96))

    def test_sigterm_ends_with_0(self):
        program = self.launch()
        os.kill(program.pid, signal.SIGTERM)
        code = program.wait_exit(EMULATED_DEADLINE)
        self.assertEqual(code, 0, program.process.stderr.read().decode(errors="replace"))


if __name__ == "__main__":
    unittest.main()
