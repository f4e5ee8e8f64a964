"""The Windows program under Wine, in a private Xvfb with openbox: its window, DPI, show commands,
wheel, picture, ending and error box, read back by X tools (xwininfo, xdotool, xprop, xwd) and by
probe_window.exe, which asks Win32 itself. scripts/test-windows.sh sets the environment:
WHEELVIEW_WINDOWS_BUILD (the cross build), WINEPREFIX (a fresh prefix) and WHEELVIEW_E2E_HELPERS
(decode_picture, paint_over and window_manager_ready, built for this machine)."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import xharness  # noqa: E402
from xharness import DEADLINE, client_size_at, wait_until  # noqa: E402

from picture_check import loose_stretch_mismatch  # noqa: E402

# Starting a Wine program takes a few seconds more than a native one, many more on a loaded machine.
WINE_DEADLINE = 4 * DEADLINE
# Where Windows must report the main window (left, top, right, bottom) when it is centred at each
# DPI, worked out by hand. The work area is the whole 1920 x 1080 screen (openbox has no panel);
# Wine 8's frame is 4 px on the left, right and bottom and caption + frame on top: 19 + 4 at 96 DPI,
# 24 + 4 at 120. At 96: 948 + 8 by 587 + 27 = 956 x 614, at ((1920 - 956) / 2, (1080 - 614) / 2)
# = (482, 233). At 120: 1185 + 8 by 734 + 32 = 1193 x 766, at (727 / 2 = 363.5 -> 363 (a half
# rounded down), 314 / 2 = 157). Wine 10's caption is taller (its CaptionHeight 25, scaled, + 1):
# 26 + 4 at 96, 32 + 4 at 120. At 96: 956 x 621, at (482, 459 / 2 = 229.5 -> 229). At 120:
# 1193 x 774, at (363, 306 / 2 = 153).
WORK_AREA = [0, 0, 1920, 1080]
CENTRED_AT_DPI = {  # by Wine's major version
    8: {96: [482, 233, 1438, 847], 120: [363, 157, 1556, 923]},
    10: {96: [482, 229, 1438, 850], 120: [363, 153, 1556, 927]},
}
# A part of the client area to repaint, as left, top, right, bottom: across the cross at (474, 293)
# of the 948 x 587 window, its edges on no step of the stretch, its left and right on 8-pixel
# columns: Wine 10 widens a flush to whole columns from its own copy, and the check that nothing
# else is repainted reads the pixel just outside.
REPAINTED = (400, 251, 552, 348)


def build_path(*parts):
    return os.path.join(os.environ["WHEELVIEW_WINDOWS_BUILD"], *parts)


class WineSession(xharness.XSession):
    """An X session whose programs run under Wine, in the prefix the environment names."""

    def env(self, **extra):
        return super().env(WINEPREFIX=os.environ["WINEPREFIX"], WINEDEBUG="-all", **extra)

    def wine_result(self, *args):
        """Runs a Windows program to its end: its CompletedProcess, whatever its exit code."""
        return subprocess.run(["wine", *args], env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=WINE_DEADLINE, check=False)

    def wine(self, *args):
        """Runs a Windows program to its end; fails the test when it fails."""
        result = self.wine_result(*args)
        if result.returncode != 0:
            raise AssertionError(f"wine {args} failed with {result.returncode}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode("utf-8", errors="replace")

    def end_wineserver(self):
        """Ends the prefix's wineserver (and every Wine process with it), so that the next Wine
        program starts one of this session's own, whose desktop uses this display."""
        subprocess.run(["wineserver", "-k"], env=self.env(), capture_output=True, check=False)

    def wait_wineserver(self):
        """Waits until the prefix's wineserver has ended (and written the registry out)."""
        subprocess.run(["wineserver", "-w"], env=self.env(), capture_output=True, timeout=WINE_DEADLINE, check=False)

    def wine_major(self):
        """Wine's major version ("wine-10.0" -> 10): its window frames differ."""
        version = subprocess.run(["wine", "--version"], env=self.env(), capture_output=True, check=True).stdout
        return int(version.decode().strip().removeprefix("wine-").split(".")[0])

    def set_log_pixels(self, dpi):
        """Sets the DPI for the next program: Wine 10 reads it only when its wineserver starts."""
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                  "/d", str(dpi), "/f")
        self.end_wineserver()
        self.wait_wineserver()

    def probe(self, kind):
        """probe_window's "key value" lines as a dict, or None while there is no such window."""
        try:
            result = subprocess.run(["wine", build_path("tests", "windows", "probe_window.exe"), kind], env=self.env(),
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=DEADLINE, check=False)
        except subprocess.TimeoutExpired:
            # Seen once per Wine session, while its desktop starts beside the first program: ask again.
            return None
        if result.returncode != 0:
            return None
        lines = result.stdout.decode("utf-8").splitlines()
        return dict(line.split(" ", 1) for line in lines if " " in line)


class WineProgram(xharness.Program):
    """A program under Wine. Wine gives it more X windows than its own (an input-method window,
    never mapped); its main window is the one of its class that the window manager manages."""

    def _find_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"wine exited with {self.process.returncode} before the window showed: "
                                 f"{self.process.stderr.read().decode(errors='replace')}")
        ids = self.session.run(["xdotool", "search", "--class", "wheelview.exe"], check=False).split()
        for window in map(int, ids):
            if "window state:" in self.session.run(["xprop", "-id", str(window), "WM_STATE"], check=False):
                return window
        return None


def numbers(text):
    return [int(n) for n in text.split()]


class WindowsProgramTest(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(window_manager=True)
        # A wineserver of this session's own, started here, so that the first test does not wait
        # for it.
        cls.session.end_wineserver()
        cls.session.wait_wineserver()
        cls.session.wine("reg", "query", r"HKCU\Control Panel\Desktop")

    @classmethod
    def tearDownClass(cls):
        cls.session.end_wineserver()
        cls.session.close()

    def launch(self, *args, show=None):
        """wheelview.exe (or another program of the build), directly or through launch_with_show."""
        program = list(args) or [build_path("app", "wheelview.exe")]
        if show:
            program = [build_path("tests", "windows", "launch_with_show.exe"), show] + program
        launched = self.session.launch(["wine"] + program)
        self.addCleanup(self.session._end, launched.process)  # a failed test leaves no program behind
        return WineProgram(self.session, launched.process, launched.started)

    def form(self, check=lambda form: True):
        """The main window as Windows reports it, once shown (and check(form) holds)."""
        return wait_until(lambda: (form := self.session.probe("form")) and form["visible"] == "1" and check(form) and form,
                          "the main window shown", WINE_DEADLINE)

    def close(self, program):
        self.session.wine(build_path("tests", "windows", "probe_window.exe"), "close")
        self.assertEqual(program.wait_exit(WINE_DEADLINE), 0)

    def assert_centred(self, form, dpi=96):
        self.assertEqual(numbers(form["workarea"]), WORK_AREA, form)
        self.assertEqual(numbers(form["window"]), CENTRED_AT_DPI[self.session.wine_major()][dpi], form)

    def test_window_at_96_and_120_dpi(self):
        self.addCleanup(self.session.set_log_pixels, 96)
        for dpi in (96, 120):
            with self.subTest(dpi=dpi):
                self.session.set_log_pixels(dpi)
                program = self.launch()
                form = self.form(lambda f: f["title"] == "Form1")
                width, height = client_size_at(dpi)
                self.assertEqual(numbers(form["client"]), [width, height])
                self.assert_centred(form, dpi)
                geometry = wait_until(lambda: (g := program.geometry()).viewable and g, "the mapped window")
                self.assertEqual((geometry.width, geometry.height), (width, height))  # what X shows
                self.close(program)

    def test_one_window_on_the_taskbar_and_the_picture_fills_it(self):
        program = self.launch()
        form = self.form()
        self.assertEqual((form["owned"], form["toolwindow"], form["iconic"], form["zoomed"]), ("0", "0", "0", "0"))
        ids = self.session.run(["xdotool", "search", "--onlyvisible", "--class", "wheelview.exe"]).split()
        self.assertEqual(ids, [str(program.window())], "one visible window")
        self.assertNotIn("SKIP_TASKBAR", program.xprop("_NET_WM_STATE"))
        colours = xharness.picture_colours()
        image = wait_until(lambda: (shot := program.screenshot()) and bytes(shot.pixel(0, 0)) in colours and shot,
                           "the first paint")
        # Each pixel in its place, up to Wine's rounding: an upside-down or mirrored picture fails.
        self.assertIsNone(loose_stretch_mismatch(image, xharness.decoded_picture()))
        self.close(program)

    def test_a_part_marked_for_repainting_is_repainted_as_it_was(self):
        # Wine repaints a window that was covered from its own copy, without asking the program; a
        # part marked for repainting is the program's to paint. The window is blackened from the X
        # side first, so that only what the program paints shows again: an odd rectangle across
        # the cross (edges on no stretch step) must come back exactly as the first paint showed it.
        program = self.launch()
        self.form()
        colours = xharness.picture_colours()
        before = wait_until(lambda: (shot := program.screenshot()) and bytes(shot.pixel(0, 0)) in colours and shot,
                            "the first paint")
        self.session.run([xharness.helper_path("paint_over"), str(program.window())])
        left, top, right, bottom = REPAINTED
        self.session.wine(build_path("tests", "windows", "probe_window.exe"), "invalidate",
                          str(left), str(top), str(right), str(bottom))

        def repainted():
            image = program.screenshot()
            difference = next(((x, y) for y in range(top, bottom) for x in range(left, right)
                               if image.pixel(x, y) != before.pixel(x, y)), None)
            return (difference is None and image) or None

        image = wait_until(repainted, "the marked part repainted as it was")
        # The rest stays black: the blackening held, so the part came back only by the paint.
        self.assertEqual([image.pixel(x, y) for x, y in ((0, 0), (left - 1, top), (right, bottom - 1))],
                         [(0, 0, 0)] * 3)
        self.close(program)

    def test_wheel_sets_the_title(self):
        program = self.launch()
        self.form()
        program.wait_viewable()
        for button in (4, 5, 4):
            program.turn_wheel(button, 300, 200)
        # The horizontal wheel (X's buttons 6 and 7) changes nothing: the notches sent behind it show
        # when it was handled. (Wine 8 gives it no position; send_wheel's points at the picture.)
        program.assert_not_a_wheel_step(self, lambda: [program.click(button, 300, 200) for button in (6, 7)])
        self.close(program)

    def test_an_error_in_a_wheel_handler_shows_one_box_and_the_program_goes_on(self):
        # Each wheel step's handler throws "wheel step N up|down" inside the window procedure.
        program = self.launch(build_path("tests", "windows", "throwing_wheelview.exe"))
        self.form()
        window = program.wait_viewable() and program.window()
        for step, (button, direction) in enumerate(((4, "up"), (5, "down")), 1):
            self.session.run(["xdotool", "mousemove", "--window", str(window), "300", "200", "click", str(button)])
            box = wait_until(lambda: self.session.probe("messagebox"), f"the box of step {step}", WINE_DEADLINE)
            # The next step's box names the next throw: the first error was neither lost nor shown twice.
            self.assertEqual((box["title"], box["text"], box["owned"]), ("WheelView", f"wheel step {step} {direction}", "1"))
            ids = self.session.run(["xdotool", "search", "--name", "^WheelView$"]).split()
            self.session.run(["xdotool", "windowactivate", "--sync", ids[0], "key", "Return"])
            wait_until(lambda: self.session.probe("messagebox") is None, f"the box of step {step} to go", WINE_DEADLINE)
        self.assertEqual(program.title(), xharness.WHEEL_DOWN_TITLE, "the title was set before the handler threw")
        self.close(program)

    def test_launchers_show_command(self):
        cases = (("SW_SHOWMAXIMIZED", {"zoomed": "1", "iconic": "0"}, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                 ("SW_SHOWMINNOACTIVE", {"zoomed": "0", "iconic": "1", "foreground": "0"}, "_NET_WM_STATE_HIDDEN"),
                 ("SW_SHOWMINIMIZED", {"zoomed": "0", "iconic": "0"}, None))  # any other: normal
        for show, state, x_state in cases:
            with self.subTest(show=show):
                program = self.launch(show=show)
                form = self.form(lambda f: all(f[key] == value for key, value in state.items()))
                self.assertEqual((form["owned"], form["toolwindow"]), ("0", "0"), "its own taskbar button")
                if x_state:
                    wait_until(lambda: x_state in program.xprop("_NET_WM_STATE"), x_state)
                else:
                    self.assert_centred(form)
                self.close(program)

    def test_close_request_ends_with_0(self):
        program = self.launch()
        self.form()
        window = program.wait_viewable() and program.window()
        self.session.run(["xdotool", "windowactivate", "--sync", str(window), "key", "alt+F4"])
        self.assertEqual(program.wait_exit(WINE_DEADLINE), 0)

    def test_log_off_ends_with_0(self):
        program = self.launch()
        self.form()
        self.session.wine("wineboot", "--end-session")
        self.assertEqual(program.wait_exit(WINE_DEADLINE), 0)

    def test_start_up_error_shows_a_box_and_ends_with_1(self):
        program = self.launch(build_path("tests", "windows", "faulty_wheelview.exe"), "unknown-class")
        box = wait_until(lambda: self.session.probe("messagebox"), "the error box", WINE_DEADLINE)
        self.assertEqual(box["title"], "WheelView")
        self.assertTrue(box["text"].startswith("EReadError: "), box)
        self.assertIn("TPicturePanel", box["text"])
        self.assertEqual(box["owned"], "0", "no main window to own it")
        ids = self.session.run(["xdotool", "search", "--name", "^WheelView$"]).split()
        self.session.run(["xdotool", "windowactivate", "--sync", ids[0], "key", "Return"])
        self.assertEqual(program.wait_exit(WINE_DEADLINE), 1)

    def test_each_fine_wheel_message_is_one_step_and_a_horizontal_one_none(self):
        # A fine wheel or a touchpad sends an eighth of a notch at a time. send_wheel returns
        # once the window has handled the message; the title is read back from Windows. Each
        # vertical step's title differs from the one before it, so each message must have been a
        # step; a horizontal notch keeps the title it meets, either way (from the title the other
        # way, so that taken as a vertical notch it would turn it).
        program = self.launch()
        self.form()
        up, down = xharness.WHEEL_UP_TITLE, xharness.WHEEL_DOWN_TITLE
        for args, title in ((["15"], up), (["-15"], down), (["--horizontal", "120"], down),
                            (["15"], up), (["--horizontal", "-120"], up)):
            self.session.wine(build_path("tests", "windows", "send_wheel.exe"), *args)
            self.assertEqual(self.session.probe("form")["title"].encode(), title, f"after send_wheel {' '.join(args)}")
        self.close(program)


if __name__ == "__main__":
    unittest.main()
