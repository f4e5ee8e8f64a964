"""The error box under Wayland, shown by faulty_wheelview: a child toplevel of the main window, of
a fixed size, drawn with its icon, text and button (fontconfig and FreeType, into our own buffer),
dismissed by Return or Escape typed on the seat's keyboard, by its button or by a close request,
and followed by what the program does next: going on after a picture that fails at the first
paint, exit code 1 after a layout that fails at start-up."""

import re
import unittest

import wlharness as wl
from wlharness import xh
import boxcheck  # noqa: E402  (beside xharness, in the folder wlharness puts on the path)


def boxes_of(session, program):
    return [v for v in wl.views_of(session.tree(), program.pid) if v["name"] == "WheelView"]


def wait_box(session, program):
    def probe():
        if program.process.poll() is not None:
            raise AssertionError(f"the program exited with {program.process.returncode} before showing a box")
        boxes = boxes_of(session, program)
        return boxes[0] if len(boxes) == 1 and boxes[0]["window_rect"]["width"] > 0 else None
    return xh.wait_until(probe, "one error box")


def wait_box_gone(session, program):
    xh.wait_until(lambda: not boxes_of(session, program), "the box to go")


def drawn_box(session, program, scale=1):
    """The box's place and a screenshot of it, once it shows its panel (its first frame may still
    be on its way, and the compositor places the box when that frame comes)."""
    session.cursor(0, 0)

    def probe():
        place = wl.content_of(wait_box(session, program))
        image = session.screenshot(*place, scale=scale)
        return boxcheck.PANEL in {image.pixel(x, 2) for x in range(image.width)} and (place, image)
    return xh.wait_until(probe, "the box's first frame")


class ErrorBox(unittest.TestCase):
    def test_box_at_first_paint_then_the_window_goes_on(self):
        for how in ("Return", "Escape", "the button"):
            with self.subTest(how), wl.Session() as session:
                session.start_keyboard()
                program = session.launch([xh.helper_path("faulty_wheelview"), "empty-picture"])
                box = wait_box(session, program)
                self.assertEqual(box["app_id"], xh.PROGRAM_ID)
                self.assertTrue(box["focused"], "the box has the keyboard")
                (x, y, _, _), image = drawn_box(session, program)
                button_x, button_y = boxcheck.assert_box_drawn(self, image, text_at_least=20).button_centre()
                if how == "the button":
                    session.cursor(x + button_x, y + button_y)
                    session.press("button1")
                    session.swaymsg("seat", "seat0", "cursor", "release", "button1")
                else:
                    session.key(how)
                wait_box_gone(session, program)
                self.assertIsNone(program.process.poll())
                self.assertEqual(len(wl.views_of(session.tree(), program.pid)), 1, "the main window stays")

                # Later paints draw what there is and show no box.
                def resize():
                    # (sway sizes the container, title bar and borders included)
                    size = program.content()[2:]
                    session.swaymsg(f"[pid={program.pid}]", "resize", "set", "400", "300")
                    xh.wait_until(lambda: program.content()[2:] != size, "the resize")
                    program.point_at(100, 100)

                def turn_wheel(button):
                    session.press(f"button{button}")
                    program.wait_title(xh.WHEEL_TITLES[button])
                boxcheck.assert_no_second_box(self, program, resize, turn_wheel, lambda: boxes_of(session, program))
                session.swaymsg(f"[pid={program.pid}]", "kill")
                xh.assert_clean_exit(self, program)

    def test_box_at_start_up_then_exit_code_1(self):
        for how in ("Return", "Escape", "a close request"):
            with self.subTest(how), wl.Session() as session:
                session.start_keyboard()
                program = session.launch([xh.helper_path("faulty_wheelview"), "unknown-class"])
                boxcheck.assert_box_drawn(self, drawn_box(session, program)[1], text_at_least=20)
                self.assertEqual(len(wl.views_of(session.tree(), program.pid)), 1, "no main window was made")
                self.assertIsNone(program.process.poll(), "the box waits to be dismissed")
                if how == "a close request":
                    session.swaymsg("[title=WheelView]", "kill")
                else:
                    session.key(how)
                self.assertEqual(program.wait_exit(), 1)
                self.assertEqual(program.log(), "", "nothing is written anywhere")

    def test_a_fixed_size_child_of_the_main_window_scaled_with_the_output(self):
        # What the compositor is told, as the program's own protocol log shows it: the box is a
        # toplevel whose parent is the main window's, with a minimum and maximum size both its own.
        with wl.Session(scale=2) as session:
            session.start_keyboard()
            program = session.launch([xh.helper_path("faulty_wheelview"), "empty-picture"], WAYLAND_DEBUG="1")
            (_, _, width, height), image = drawn_box(session, program, scale=2)
            boxcheck.assert_box_drawn(self, image, text_at_least=80, scale=2)
            session.key("Escape")
            wait_box_gone(session, program)
            session.swaymsg(f"[pid={program.pid}]", "kill")
            xh.assert_clean_exit(self, program)
            log = program.log()
            toplevels = re.findall(r"get_toplevel\(new id xdg_toplevel@(\d+)\)", log)
            self.assertEqual(len(toplevels), 2, "the main window's toplevel and the box's")
            main, dialog = toplevels
            self.assertIn(f"xdg_toplevel@{dialog}.set_parent(xdg_toplevel@{main})", log)
            self.assertIn(f"xdg_toplevel@{dialog}.set_min_size({width}, {height})", log)
            self.assertIn(f"xdg_toplevel@{dialog}.set_max_size({width}, {height})", log)


if __name__ == "__main__":
    unittest.main()
