"""Faults at unlucky moments. The session's signals (SIGTERM, SIGHUP, SIGINT) and the loss of the
X server, each during the first paint's decode, a resize storm, an open error box and idle: exit
code 0 every time, within the deadline, with no process left behind, nothing on stderr and no file
written. Wheel handlers that throw on every step during a storm of steps: one box per throw, one
at a time, and the loop goes on. A decode that needs more memory than the process may take (under
a limit like `ulimit -v`): an error box, and the program goes on."""

import os
import resource
import signal
import subprocess
import tempfile
import time
import unittest

import xharness as xh
from test_error_boxes import assert_no_second_box, wait_box, windows_of


def make_jpeg(path, width, height, progressive=False):
    """A solid-colour JPEG made by ImageMagick: cheap to write, as costly to decode as any."""
    subprocess.run(["convert", "-size", f"{width}x{height}", "xc:#3050c0", "-quality", "90",
                    *(["-interlace", "Plane"] if progressive else []), path], check=True, timeout=60)


def claim_size(path, width, height):
    """Rewrites the frame header of a baseline JPEG to claim another size, keeping its data."""
    with open(path, "rb") as jpeg:
        data = bytearray(jpeg.read())
    sof = data.index(b"\xff\xc0")
    data[sof + 5:sof + 9] = height.to_bytes(2, "big") + width.to_bytes(2, "big")
    with open(path, "wb") as jpeg:
        jpeg.write(bytes(data))


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = tempfile.mkdtemp(prefix="wheelview-faults-")
        # Decoded in about a second: a signal sent just after the window appears lands in the decode.
        cls.slow_picture = os.path.join(cls.files, "slow.jpg")
        make_jpeg(cls.slow_picture, 8000, 6000, progressive=True)
        # 60000 x 60000 claims 10 GiB of bitmap.
        cls.huge_picture = os.path.join(cls.files, "huge.jpg")
        make_jpeg(cls.huge_picture, 64, 64)
        claim_size(cls.huge_picture, 60000, 60000)

    @classmethod
    def tearDownClass(cls):
        for name in os.listdir(cls.files):
            os.remove(os.path.join(cls.files, name))
        os.rmdir(cls.files)

    def assert_ends_cleanly(self, session, program, cwd, home_before):
        code = program.wait_exit()
        stderr = program.process.stderr.read()
        self.assertEqual(code, 0, f"exit code {code} (negative: killed by that signal); stderr {stderr!r}")
        self.assertEqual(stderr, b"", "nothing is written to stderr")
        self.assertEqual(os.listdir(cwd), [], "no file (a core, say) is written in the working folder")
        self.assertEqual(sorted(os.listdir(session.home)), home_before, "nothing is written in HOME")
        with self.assertRaises(ProcessLookupError, msg="no process of the program is left"):
            os.killpg(program.pid, 0)

    # -- the moments --------------------------------------------------------------------------

    def during_decode(self, session, cwd):
        process = session.spawn([xh.helper_path("faulty_wheelview"), "picture-file", self.slow_picture], cwd=cwd,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
        process.reports_x_errors = True
        # The helper says when the first paint's decode begins; it then runs for about a second.
        self.assertEqual(xh.next_line(process.stdout, "the first paint's decode"), "decoding")
        return xh.Program(session, process, time.monotonic()), None

    def during_resize_storm(self, session, cwd):
        program = session.launch(cwd=cwd)
        window = program.window()
        program.wait_viewable()
        storm = session.spawn([xh.helper_path("soak_driver"), "resize-storm", str(window)])
        xh.wait_until(lambda: ((g := program.geometry()).width, g.height) != xh.CLIENT_96, "the storm resizing the window")
        self.assertIsNone(storm.poll(), "the storm is blowing")
        return program, storm

    def with_box_open(self, session, cwd):
        program = session.launch([xh.helper_path("faulty_wheelview"), "empty-picture"], cwd=cwd)
        wait_box(session, program)
        return program, None

    def idle(self, session, cwd):
        program = session.launch(cwd=cwd)
        program.wait_viewable()
        xh.wait_until(lambda: "_NET_WM_ICON(CARDINAL)" in program.xprop("-len", "4", "_NET_WM_ICON"),
                      "the icon, written after the first frame")
        # A wheel step answered after that: the loop has handled all there was, and waits.
        program.turn_wheel(4)
        return program, None

    def test_signals_and_a_lost_server_at_unlucky_moments(self):
        moments = [("during the first paint's decode", self.during_decode),
                   ("during a resize storm", self.during_resize_storm),
                   ("while an error box is open", self.with_box_open),
                   ("while idle", self.idle)]
        endings = [("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP), ("SIGINT", signal.SIGINT),
                   ("the X server killed", None)]
        cases = [(moment, ending) for moment in moments for ending in endings]
        if os.environ.get("WHEELVIEW_SANITIZED"):
            # The sanitized build is slow to start: each moment with one ending, every ending once.
            cases = list(zip(moments, endings))
        for (moment, start), (ending, sig) in cases:
            with self.subTest(moment=moment, ending=ending), xh.XSession() as session, \
                    tempfile.TemporaryDirectory(prefix="wheelview-cwd-") as cwd:
                home_before = sorted(os.listdir(session.home))
                program, storm = start(session, cwd)
                if sig is None:
                    session.kill_xvfb()
                else:
                    os.kill(program.pid, sig)
                self.assert_ends_cleanly(session, program, cwd, home_before)
                if storm is not None:
                    storm.wait(timeout=xh.DEADLINE)

    def test_handlers_that_throw_on_every_step_of_a_storm(self):
        with xh.XSession() as session:
            program = session.launch([xh.helper_path("throwing_wheelview")])
            window = program.window()
            program.wait_viewable()
            # Twenty steps as fast as xdotool sends them, alternating up and down.
            session.run(["xdotool", "mousemove", "--window", str(window), "100", "100"])
            for _ in range(10):
                session.run(["xdotool", "click", "4", "click", "5"])
            # Each throw opens one box; the steps that arrive while it is open go to the box (as
            # input to a window under a modal box does), so they raise nothing. Behind each box a
            # step down from another place marks the end: the box after it is either a step of
            # the storm still queued, or the marker's own, the loop going on after the storm.
            calls = []
            while True:
                wait_box(session, program)
                calls.append(program.process.stderr.readline().decode())  # written before the throw
                session.run(["xdotool", "key", "Return"])
                xh.wait_until(lambda: not windows_of(session, program, "DIALOG"), "the box to go")
                if not calls[-1].endswith(calls[0].split(" at ")[1]):
                    break
                session.run(["xdotool", "mousemove", "--window", str(window), "300", "200", "click", "5"])
            self.assertEqual(program.title(), xh.WHEEL_DOWN_TITLE, "the title was set before the handler threw")

            session.run([xh.helper_path("send_close"), str(window)])
            self.assertEqual(program.wait_exit(), 0)
            unboxed = program.process.stderr.read().decode()
            print(f"\n20 steps in a storm: {len(calls) - 1} boxes, then the marker's")
            self.assertEqual(unboxed, "", "a throw without its box")
            self.assertGreaterEqual(len(calls), 2, "a box of the storm and the marker's")
            self.assertEqual(calls[-1].split()[0], "down")

    @unittest.skipIf(os.environ.get("WHEELVIEW_SANITIZED"), "the sanitizers reserve more address space than the limit")
    def test_a_decode_that_needs_more_memory_than_the_process_may_take(self):
        limit = 1 << 30  # 1 GiB of address space; the picture's bitmap alone would be 10 GiB

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        with xh.XSession() as session:
            program = session.launch([xh.helper_path("faulty_wheelview"), "picture-file", self.huge_picture],
                                     preexec_fn=limited)
            wait_box(session, program)
            session.run(["xdotool", "key", "Return"])
            xh.wait_until(lambda: not windows_of(session, program, "DIALOG"), "the box to go")
            # The program goes on: it follows a resize and shows no second box.
            main = windows_of(session, program, "NORMAL")[0]
            assert_no_second_box(self, session, program, main)
            session.run([xh.helper_path("send_close"), str(main)])
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(program.process.stderr.read(), b"")


if __name__ == "__main__":
    unittest.main()
