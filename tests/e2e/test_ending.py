"""How the program ends: a close request, the session's signals, the loss of the display, and no
display at all."""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

import xharness as xh
from display_sockets import HeldDisplay, Relay

X_CHANGE_PROPERTY = 18  # the core protocol's opcode


class Ending(unittest.TestCase):
    def test_close_request(self):
        # (how the close is asked for, with a window manager?)
        for how, window_manager in [("WM_DELETE_WINDOW", False), ("alt+F4", True)]:
            with self.subTest(how=how):
                with xh.XSession(window_manager=window_manager) as session:
                    program = session.launch()
                    program.wait_viewable()
                    window = str(program.window())
                    self.assertIsNone(program.process.poll(), "still running before the request")
                    if window_manager:
                        session.run(["xdotool", "windowactivate", "--sync", window, "key", "alt+F4"])
                    else:
                        session.run([xh.helper_path("send_close"), window])
                    xh.assert_clean_exit(self, program)

    def test_signals(self):
        with xh.XSession() as session:
            for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                with self.subTest(signal=sig.name):
                    program = session.launch()
                    program.wait_viewable()
                    self.assertIsNone(program.process.poll(), "still running before the signal")
                    os.kill(program.pid, sig)
                    xh.assert_clean_exit(self, program)

    def test_display_lost(self):
        # The server may go while the program is idle, just as its window is mapped (the first
        # frame and the icon still to go out), or in the middle of writing a request: the icon, a
        # few hundred kilobytes, goes out after the first frame, and a relay between the program
        # and the server stops passing it on after its first 4 KiB. The rest is more than a
        # socket holds, so the program is still writing it when the server goes.
        for moment in ("just mapped", "in the middle of the icon's request", "idle"):
            with self.subTest(moment), xh.XSession() as session:
                if moment == "in the middle of the icon's request":
                    relay = Relay(session.display, cut_at=128 * 1024)
                    self.addCleanup(relay.close)
                    program = session.launch(env=session.env(DISPLAY=relay.display.name))
                    self.assertTrue(relay.cut.wait(xh.DEADLINE), "a request of 128 KiB or more from the program")
                    opcode, length = relay.cut_request
                    print(f"\nthe server lost {length} bytes into a request of opcode {opcode}")
                    self.assertEqual(opcode, X_CHANGE_PROPERTY, "the request cut is the icon's property")
                else:
                    program = session.launch()
                    program.wait_viewable()
                    if moment == "idle":
                        xh.wait_until(lambda: "_NET_WM_ICON(CARDINAL)" in program.xprop("-len", "4", "_NET_WM_ICON"),
                                      "the icon, written after the first frame")
                session.kill_xvfb()
                xh.assert_clean_exit(self, program)

    @unittest.skipIf(os.environ.get("WHEELVIEW_SANITIZED"),
                     "the sanitizers' checks open descriptors themselves, which the lowered limit refuses")
    def test_loop_that_cannot_wait(self):
        """A wait that fails for another reason than a signal ends the program with one line and
        exit code 1, instead of spinning."""
        with xh.XSession() as session:
            program = session.launch()
            program.wait_viewable()
            # Fewer descriptors allowed than the loop waits on: its next poll() fails (EINVAL).
            subprocess.run(["prlimit", f"--pid={program.pid}", "--nofile=1:1"], check=True, timeout=xh.DEADLINE)
            # A wheel step wakes the loop, which handles it and waits again; the loop may have
            # woken by itself first (the window manager's or the server's events), and ended.
            session.run(["xdotool", "mousemove", "--window", str(program.window()), "100", "100", "click", "4"],
                        check=False)
            self.assertEqual(program.wait_exit(), 1)
            stderr = program.process.stderr.read().decode(errors="replace")
            self.assertRegex(stderr, r"^wheelview: cannot wait for events: .+\n$")

    def test_x_errors_fail_the_session(self):
        """What the program says of an X protocol error no request expected makes the test fail
        when its session closes."""
        session = xh.XSession()
        process = session.launch(["sh", "-c", "echo 'wheelview: X protocol error: BadWindow (request 12.0)' >&2"]).process
        process.wait(timeout=xh.DEADLINE)
        with self.assertRaisesRegex(AssertionError, "BadWindow"):
            session.close()

    def test_no_display(self):
        # A display number held here with nothing answering on it, so that no server can be there.
        with HeldDisplay(listening=False) as held:
            self.no_display_cases(held.name)

    def no_display_cases(self, unreachable):
        env_without = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        runtime = tempfile.mkdtemp(prefix="wheelview-runtime-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        unreachable_wayland = {**env_without, "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wayland-987"}
        # Both ways to a display are tried, and the one line says why each failed.
        cases = [
            ("nothing set", env_without, ["WAYLAND_DISPLAY is not set", "DISPLAY is not set"]),
            ("DISPLAY unreachable", {**env_without, "DISPLAY": unreachable},
             ["WAYLAND_DISPLAY is not set", f'cannot open display "{unreachable}"']),
            ("both unreachable", {**unreachable_wayland, "DISPLAY": unreachable},
             ['cannot connect to the Wayland compositor "wayland-987"', f'cannot open display "{unreachable}"']),
        ]
        for name, env, reasons in cases:
            with self.subTest(name):
                result = subprocess.run([xh.program_path()], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=xh.DEADLINE)
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.decode(errors="replace").splitlines()
                print(f"\n{name}: exit {result.returncode}, stderr {result.stderr!r}")
                self.assertEqual(len(lines), 1, f"stderr should be one line: {result.stderr!r}")
                self.assertTrue(lines[0].strip(), "the line says something")
                self.assertTrue(result.stderr.endswith(b"\n"), "the line is ended")
                self.assertEqual(result.stdout, b"")
                for reason in reasons:
                    self.assertIn(reason, lines[0])


if __name__ == "__main__":
    unittest.main()
