"""The error boxes on the real display, shown by faulty_wheelview (the program's start-up over a
stored layout with a fault in it): drawn with their text and button, owned by the main window when
there is one, dismissed by the keyboard, the mouse or a close request, and followed by what the
program does next: going on after a picture that fails at the first paint, exit code 1 after a
layout that fails at start-up. Without fontconfig and FreeType the message goes to stderr instead."""

import os
import time
import unittest

import xharness as xh

PANEL = (0xFF, 0xFF, 0xFF)
BUTTON_BORDER = (0x00, 0x78, 0xD7)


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


def screenshot(session, window):
    return xh.parse_xwd(session.run(["xwd", "-id", str(window), "-silent"], binary=True))


class ErrorBoxes(unittest.TestCase):
    def assert_box_drawn(self, session, box):
        """Title, centring on the screen, and the pixels of its text and its default button."""
        self.assertEqual(session.run(["xdotool", "getwindowname", str(box)]).strip(), "WheelView")
        image = screenshot(session, box)
        counts = {"panel": 0, "text": 0, "button border": 0}
        for y in range(image.height):
            for x in range(image.width):
                pixel = image.pixel(x, y)
                if pixel == PANEL:
                    counts["panel"] += 1
                elif pixel == BUTTON_BORDER:
                    counts["button border"] += 1
                elif max(pixel) < 100 and y < image.height // 2:  # above the button's strip
                    counts["text"] += 1
        self.assertGreater(counts["panel"], image.width * 20, counts)
        self.assertGreater(counts["text"], 40, f"the message should be drawn in dark text: {counts}")
        self.assertGreater(counts["button border"], 100, counts)
        return image

    def test_a_picture_that_fails_at_the_first_paint(self):
        with xh.XSession() as session:
            program = session.launch(faulty("empty-picture"))
            box = wait_box(session, program)
            main = windows_of(session, program, "NORMAL")
            self.assertEqual(len(main), 1, "the main window stays shown under its box")
            transient = session.run(["xprop", "-id", str(box), "WM_TRANSIENT_FOR"])
            self.assertIn(hex(main[0]), transient, "the box belongs to the main window")
            self.assert_box_drawn(session, box)

            # Return, typed on the keyboard the box took, dismisses it; the window goes on.
            session.run(["xdotool", "key", "Return"])
            xh.wait_until(lambda: not windows_of(session, program, "DIALOG"), "the box to go")
            self.assertIsNone(program.process.poll(), "the program goes on after the box")

            # Later paints draw what there is and show no box again.
            session.run(["xdotool", "windowsize", str(main[0]), "400", "300"])
            xh.wait_until(lambda: (g := program.geometry()) and (g.width, g.height) == (400, 300), "the resize")
            time.sleep(0.5)
            self.assertEqual(windows_of(session, program, "DIALOG"), [], "no second box")

            session.run([xh.helper_path("send_close"), str(main[0])])
            self.assertEqual(program.wait_exit(), 0)

    def test_a_layout_that_fails_at_start_up(self):
        # (how the box is dismissed, and the program's exit code after it is 1 every time)
        def key(name):
            return lambda session, box: session.run(["xdotool", "key", name])

        def close_request(session, box):
            session.run([xh.helper_path("send_close"), str(box)])

        def ok_button(session, box):
            # The button sits 16 pixels from the right and 11 from the bottom, 88 x 26, at 96 DPI.
            geometry = session.run(["xwininfo", "-id", str(box)])
            width = int(geometry.split("Width:")[1].split()[0])
            height = int(geometry.split("Height:")[1].split()[0])
            session.run(["xdotool", "mousemove", "--window", str(box), str(width - 16 - 44), str(height - 11 - 13),
                         "click", "1"])

        for how, dismiss in [("Return", key("Return")), ("Escape", key("Escape")), ("space", key("space")),
                             ("the close request", close_request), ("the OK button", ok_button)]:
            with self.subTest(how), xh.XSession() as session:
                program = session.launch(faulty("unknown-class"))
                box = wait_box(session, program)
                self.assertEqual(windows_of(session, program, "NORMAL"), [], "no main window was made")
                if how == "Return":
                    self.assert_box_drawn(session, box)
                    geometry = xh.Geometry(*[int(session.run(["xwininfo", "-id", str(box)])
                                                 .split(f"{field}:")[1].split()[0])
                                             for field in ("Absolute upper-left X", "Absolute upper-left Y",
                                                           "Width", "Height")], True)
                    # With no window manager the box is centred on the screen.
                    self.assertLessEqual(abs(geometry.x * 2 + geometry.width - session.screen[0]), 1, geometry)
                    self.assertLessEqual(abs(geometry.y * 2 + geometry.height - session.screen[1]), 1, geometry)
                self.assertIsNone(program.process.poll(), "the box waits to be dismissed")
                dismiss(session, box)
                self.assertEqual(program.wait_exit(), 1)
                self.assertEqual(program.process.stderr.read(), b"", "nothing is written anywhere")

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
