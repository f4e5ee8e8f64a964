"""The error boxes on the real display, shown by faulty_wheelview (the program's start-up over a
stored layout with a fault in it): drawn with their icon, text and button, a fixed-size modal
dialog owned by the main window when there is one, dismissed by the keyboard (Return, Escape,
space), the mouse or a close request, and followed by what the program does next: going on after a
picture that fails at the first paint, exit code 1 after a layout that fails at start-up. Without
fontconfig and FreeType the message goes to stderr instead."""

import os
import re
import subprocess
import unittest

import boxcheck
import xharness as xh


BUTTON_FACE = bytes((0xF0, 0xF0, 0xF0))


def faulty(fault):
    return [xh.helper_path("faulty_wheelview"), fault]


def windows_of(session, program, kind):
    """The program's viewable windows whose _NET_WM_WINDOW_TYPE is kind (NORMAL or DIALOG)."""
    found = []
    for window in map(int, session.run(["xdotool", "search", "--pid", str(program.pid)], check=False).split()):
        window_type = session.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"], check=False)
        if window_type.strip().endswith(f"_NET_WM_WINDOW_TYPE_{kind}") and \
                "IsViewable" in session.run(["xwininfo", "-id", str(window)], check=False):
            found.append(window)
    return found


def wait_box(session, program):
    def probe():
        if program.process.poll() is not None:
            raise AssertionError(f"the program exited with {program.process.returncode} before showing a box")
        boxes = windows_of(session, program, "DIALOG")
        return boxes[0] if len(boxes) == 1 else None
    return xh.wait_until(probe, "one error box")


def wait_box_gone(session, program):
    xh.wait_until(lambda: not windows_of(session, program, "DIALOG"), "the box to go")


def painted_box(session, box):
    """A screenshot of the box once it has painted: mapped, its white panel shown."""
    def probe():
        try:
            image = session.screenshot(box)
        except AssertionError:  # not viewable yet
            return None
        return boxcheck.BoxPixels(image).panel > image.width * 20 and image

    return xh.wait_until(probe, "the box painted")


def title_of(session, window):
    return session.run(["xdotool", "getwindowname", str(window)], binary=True).rstrip(b"\n")


def assert_no_second_box(test, session, program, main):
    """boxcheck's proof, with xdotool's resize and wheel."""
    def resize():
        session.run(["xdotool", "windowsize", str(main), "400", "300"])
        xh.wait_until(lambda: (g := session.geometry(main)) and (g.width, g.height) == (400, 300), "the resize")

    def turn_wheel(button):
        session.run(["xdotool", "mousemove", "--window", str(main), "100", "100", "click", str(button)])
        xh.wait_until(lambda: title_of(session, main) == xh.WHEEL_TITLES[button], "the wheel's title")
    boxcheck.assert_no_second_box(test, program, resize, turn_wheel, lambda: windows_of(session, program, "DIALOG"))


class ErrorBoxes(unittest.TestCase):
    def assert_box_drawn(self, session, box):
        """Title, and the pixels of its icon, text and default button."""
        self.assertEqual(session.run(["xdotool", "getwindowname", str(box)]).strip(), "WheelView")
        boxcheck.assert_box_drawn(self, painted_box(session, box), text_at_least=40)

    def assert_dialog(self, session, box, owner):
        """What the window manager is told: a modal dialog, transient for its owner if it has one,
        that keeps its size."""
        props = session.run(["xprop", "-id", str(box), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "WM_TRANSIENT_FOR",
                             "WM_NORMAL_HINTS"])
        self.assertIn("_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n", props)
        self.assertRegex(props, r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_MODAL")
        geometry = session.geometry(box)
        self.assertIn(f"program specified minimum size: {geometry.width} by {geometry.height}\n", props)
        self.assertIn(f"program specified maximum size: {geometry.width} by {geometry.height}\n", props)
        if owner is None:
            self.assertIn("WM_TRANSIENT_FOR:  not found", props)
        else:
            self.assertIn(f"WM_TRANSIENT_FOR(WINDOW): window id # {hex(owner)}\n", props)

    def assert_frame_at(self, session, box, extents, corner):
        """The box's frame, which the window manager tells only when it maps the box, has extents
        (left, right, top, bottom) and ends up with its corner where the caller worked out."""
        self.assertEqual(xh.wait_until(lambda: session.frame_extents(box), "_NET_FRAME_EXTENTS"), extents)
        left, right, top, bottom = extents

        def frame():
            geometry = session.geometry(box)
            return (geometry.x - left, geometry.y - top, left + geometry.width + right, top + geometry.height + bottom)

        xh.wait_until(lambda: frame()[:2] == corner, f"the box's frame at {corner}: {frame()}", deadline=5)

    def test_a_picture_that_fails_at_the_first_paint(self):
        # (the key that dismisses the box, and the window manager: with none the box takes the
        # keyboard itself; openbox gives it the keyboard)
        for key, window_manager in [("Return", False), ("Escape", True)]:
            with self.subTest(key, window_manager=window_manager), \
                    xh.XSession(window_manager=window_manager) as session:
                program = session.launch(faulty("empty-picture"))
                box = wait_box(session, program)
                main = windows_of(session, program, "NORMAL")
                self.assertEqual(len(main), 1, "the main window stays shown under its box")
                self.assert_dialog(session, box, owner=main[0])
                self.assert_box_drawn(session, box)
                if window_manager:
                    # Centred on openbox's 1920 x 1080: the 240 x 112 box in its 242 x 133 frame,
                    # (1920 - 242) / 2 = 839, (1080 - 133) / 2 = 473.5, the odd pixel going below.
                    self.assert_frame_at(session, box, (1, 1, 20, 1), (839, 473))

                # The key, typed on the keyboard the box has: the box goes, the window goes on.
                session.run(["xdotool", "key", key])
                wait_box_gone(session, program)
                self.assertIsNone(program.process.poll(), "the program goes on after the box")
                # Later paints draw what there is and show no box again.
                assert_no_second_box(self, session, program, main[0])

                session.run([xh.helper_path("send_close"), str(main[0])])
                self.assertEqual(program.wait_exit(), 0)
                self.assertEqual(program.process.stderr.read(), b"", "nothing is written anywhere")

    def test_a_layout_that_fails_at_start_up(self):
        # (how the box is dismissed, and the program's exit code after it is 1 every time)
        def key(name):
            return lambda session, box: session.run(["xdotool", "key", name])

        def close_request(session, box):
            session.run([xh.helper_path("send_close"), str(box)])

        def ok_button(session, box):
            # The button sits 16 pixels from the right and 11 from the bottom, 88 x 26, at 96 DPI.
            geometry = session.geometry(box)
            session.run(["xdotool", "mousemove", "--window", str(box), str(geometry.width - 16 - 44),
                         str(geometry.height - 11 - 13), "click", "1"])

        for how, dismiss in [("Return", key("Return")), ("Escape", key("Escape")), ("space", key("space")),
                             ("the close request", close_request), ("the OK button", ok_button)]:
            with self.subTest(how), xh.XSession() as session:
                program = session.launch(faulty("unknown-class"))
                box = wait_box(session, program)
                self.assertEqual(windows_of(session, program, "NORMAL"), [], "no main window was made")
                if how == "Return":
                    self.assert_box_drawn(session, box)
                    self.assert_dialog(session, box, owner=None)
                    geometry = session.geometry(box)
                    # With no window manager the box is centred on the screen: 1920 x 1080 less
                    # the box's 453 x 112, halved (733.5 -> 733, the odd pixel going right).
                    self.assertEqual((geometry.x, geometry.y, geometry.width, geometry.height), (733, 484, 453, 112))
                self.assertIsNone(program.process.poll(), "the box waits to be dismissed")
                dismiss(session, box)
                self.assertEqual(program.wait_exit(), 1)
                self.assertEqual(program.process.stderr.read(), b"", "nothing is written anywhere")

    def test_the_box_and_its_icon_scale_with_the_dpi(self):
        with xh.XSession(dpi=192) as session:
            program = session.launch(faulty("unknown-class"))
            box = wait_box(session, program)
            boxcheck.assert_box_drawn(self, painted_box(session, box), text_at_least=160, scale=2)
            self.assertGreaterEqual(session.geometry(box).width, 480, "at least 240 pixels at 96 DPI, doubled")
            session.run(["xdotool", "key", "Escape"])
            self.assertEqual(program.wait_exit(), 1)

    def test_the_main_window_behind_a_first_paint_box(self):
        # The first paint erases the form in its colour (clBtnFace, #F0F0F0) before the picture
        # fails: that is what the window shows under the box, and, the picture having nothing to
        # draw, what it shows at any size after.
        with xh.XSession() as session:
            program = session.launch(faulty("empty-picture"))
            wait_box(session, program)
            main = windows_of(session, program, "NORMAL")[0]
            for moment in ("under the box", "after it"):
                with self.subTest(moment):
                    if moment == "after it":
                        session.run(["xdotool", "key", "Return"])
                        wait_box_gone(session, program)
                        assert_no_second_box(self, session, program, main)  # resized to 400 x 300
                    image = xh.wait_until(lambda: (shot := session.screenshot(main)) and
                                          set(shot.rgb[i:i + 3] for i in range(0, len(shot.rgb), 3)) == {BUTTON_FACE}
                                          and shot, f"every pixel of the main window #F0F0F0 {moment}")
                    geometry = session.geometry(main)
                    self.assertEqual((image.width, image.height), (geometry.width, geometry.height))
            session.run([xh.helper_path("send_close"), str(main)])
            self.assertEqual(program.wait_exit(), 0)

    def test_a_box_opened_from_within_another(self):
        # The window behind the first paint's box throws on a DPI change, which reaches it while
        # the box is up: a second box opens over the first. Answered, it hands the modal rule back
        # to the first, which takes the keyboard again while the window behind still takes no
        # input; answered in turn, it leaves the window to go on.
        with xh.XSession(dpi=96) as session:
            program = session.launch(faulty("dpi-throws"))
            outer = wait_box(session, program)
            main = windows_of(session, program, "NORMAL")[0]
            titles = session.spawn(["stdbuf", "-oL", "xprop", "-spy", "-id", str(main), "_NET_WM_NAME"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
            first_title = xh.next_line(titles.stdout, "the main window's title")
            session.set_dpi(120)
            inner = xh.wait_until(lambda: [box for box in windows_of(session, program, "DIALOG") if box != outer],
                                  "a second box")
            self.assertEqual(windows_of(session, program, "DIALOG"), sorted([outer, *inner]), "both boxes up")
            boxcheck.assert_box_drawn(self, painted_box(session, inner[0]), text_at_least=40, scale=120 / 96)

            session.run(["xdotool", "key", "Return"])
            xh.wait_until(lambda: windows_of(session, program, "DIALOG") == [outer], "the second box to go")
            # With no window manager to give it back, the first box takes the keyboard again itself.
            xh.wait_until(lambda: session.run(["xdotool", "getwindowfocus"], check=False).strip() == str(outer),
                          "the keyboard focus back on the first box")
            session.run(["xdotool", "mousemove", "--window", str(main), "100", "100", "click", "4"])  # held back
            session.run(["xdotool", "key", "Return"])
            wait_box_gone(session, program)
            session.run(["xdotool", "mousemove", "--window", str(main), "100", "100", "click", "5"])
            # The first title the window takes after its stored one is the step after both boxes.
            self.assertEqual(xh.next_line(titles.stdout, "the main window's next title"),
                             f'_NET_WM_NAME(UTF8_STRING) = "{xh.WHEEL_DOWN_TITLE.decode()}"', f"after {first_title}")
            session.run([xh.helper_path("send_close"), str(main)])
            self.assertEqual(program.wait_exit(), 0)

    def test_the_box_on_its_owners_monitor(self):
        # Two monitors side by side; the main window is moved to the right one, and a wheel step
        # there throws: the box is centred on that monitor, not on the screen or the first monitor.
        with xh.XSession(screen=(3840, 1080)) as session:
            session.set_monitors([("L", 0, 0, 1920, 1080), ("R", 1920, 0, 1920, 1080)])
            program = session.launch([xh.helper_path("throwing_wheelview")])
            main = program.window()
            program.wait_viewable()
            session.run(["xdotool", "windowmove", "--sync", str(main), "2400", "300"])
            xh.wait_until(lambda: ((g := program.geometry()).x, g.y) == (2400, 300), "the window on the right monitor")
            program.click(5)
            box = session.geometry(wait_box(session, program))
            centre = (box.x * 2 + box.width, box.y * 2 + box.height)  # doubled, to stay in whole pixels
            self.assertLessEqual(abs(centre[0] - 2 * 2880), 1, f"the box {box} across the right monitor's centre")
            self.assertLessEqual(abs(centre[1] - 2 * 540), 1, f"the box {box} down the right monitor's centre")
            session.run(["xdotool", "key", "Return"])
            wait_box_gone(session, program)
            session.run([xh.helper_path("send_close"), str(main)])
            self.assertEqual(program.wait_exit(), 0)

    @unittest.skipIf(os.environ.get("WHEELVIEW_SANITIZED"), "a sanitized program must load its runtime first")
    def test_without_fonts_the_message_goes_to_stderr(self):
        # With fontconfig and FreeType missing no box can be drawn: the message must not be lost.
        with xh.XSession() as session:
            program = session.launch(faulty("unknown-class"),
                                     env=session.env(LD_PRELOAD=xh.helper_path("without_fonts.so")))
            self.assertEqual(program.wait_exit(), 1)
            lines = program.process.stderr.read().decode(errors="replace").splitlines()
            self.assertEqual(len(lines), 1, lines)
            self.assertTrue(lines[0].startswith("WheelView: EReadError: Error reading img1: Class TPicturePanel not found"), lines)
            self.assertIn("no message box", lines[0])


if __name__ == "__main__":
    unittest.main()
