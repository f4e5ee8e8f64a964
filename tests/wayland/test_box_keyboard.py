"""The keyboard of an error box made before the main window has shown any frame: the first paint
of a picture that fails (faulty_wheelview empty-picture) opens the box while the main window's
first frame is still being painted. The program takes the keyboard as the box is made, so that
it asks for it before the box's first frame, and a key typed as soon as the box is shown reaches
it. In sway and in weston (nested in sway, whose seat it passes on), Return, space and Escape
each answer the box, and the main window then shows its first frame.

The program's WAYLAND_DEBUG log tells which surface is the box (its title), when it was committed,
when the box had the keyboard, and when it went."""

import os
import re
import subprocess
import unittest

import wlharness as wl
from wlharness import xh

COMPOSITORS = ["sway", "weston"]
KEYS = ["Return", "space", "Escape"]
BOX_TITLE = "WheelView"
STAMP = r"^\[\s*(\d+)\.(\d+)\]\s+"


def stamp_of(match):
    return int(match.group(1)) + int(match.group(2)) / 1000


def toplevel_surfaces(log):
    """{the title set on it: the wl_surface id} for each xdg_toplevel of the log, in order."""
    shell_surfaces = dict(re.findall(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", log))
    toplevels = dict(re.findall(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)", log))
    surface_of = {toplevel: shell_surfaces[shell] for shell, toplevel in toplevels.items()}
    titled = {}
    for toplevel in toplevels.values():
        title = re.search(rf"-> xdg_toplevel@{toplevel}\.set_title\(\"([^\"]*)\"\)", log)
        titled.setdefault(title.group(1) if title else "", surface_of[toplevel])
    return titled


def first_frame_ms(log, surface):
    """The stamp of the surface's first commit after a buffer was attached to it, or None."""
    attached = False
    for line in log.splitlines():
        if re.match(rf"{STAMP}-> wl_surface@{surface}\.attach\(wl_buffer", line):
            attached = True
        elif attached and (match := re.match(rf"{STAMP}-> wl_surface@{surface}\.commit\(\)", line)):
            return stamp_of(match)
    return None


def first_ms(log, pattern):
    match = re.search(STAMP + pattern, log, re.MULTILINE)
    return stamp_of(match) if match else None


def start_nested_weston(session):
    """A weston whose output is a window in the session's sway: the keys sway's seat gives that
    window reach weston's clients. Returns weston's socket."""
    socket = "wheelview-nested-weston"
    config = os.path.join(session.runtime, "nested-weston.ini")
    with open(config, "w") as out:
        out.write("[shell]\nanimation=none\nstartup-animation=none\nfocus-animation=none\n")
    weston = session.spawn(["weston", "--backend=wayland-backend.so", "--use-pixman", f"--socket={socket}",
                            "--width=1024", "--height=768", f"--config={config}"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=session.runtime)

    def ready():
        if weston.poll() is not None:
            raise AssertionError(f"weston exited with {weston.returncode}")
        return os.path.exists(os.path.join(session.runtime, socket)) and wl.views_of(session.tree(), weston.pid)
    xh.wait_until(ready, "weston's window in sway")
    return socket


class BoxKeyboard(unittest.TestCase):
    def test_a_box_before_the_first_frame_answers_its_keys(self):
        for compositor in COMPOSITORS:
            for key in KEYS:
                with self.subTest(compositor=compositor, key=key), wl.Session() as session:
                    session.start_keyboard()
                    display = {} if compositor == "sway" else {"WAYLAND_DISPLAY": start_nested_weston(session)}
                    program = session.launch([xh.helper_path("faulty_wheelview"), "empty-picture"],
                                             WAYLAND_DEBUG="1", **display)

                    def box_has_the_keyboard():
                        self.assertIsNone(program.process.poll(), "the program ended before its box")
                        log = program.log()
                        box = toplevel_surfaces(log).get(BOX_TITLE)
                        return box and re.search(rf"wl_keyboard@\d+\.enter\(\d+, wl_surface@{box},", log) and (log, box)
                    log, box = xh.wait_until(box_has_the_keyboard, "the box to have the keyboard")
                    main = toplevel_surfaces(log)[""]
                    self.assertIsNone(first_frame_ms(log, main), "the box came before the main window's first frame")
                    self.assertLess(first_ms(log, r"-> wl_seat@\d+\.get_keyboard\("), first_frame_ms(log, box),
                                    "the keyboard taken before the box's first frame")

                    session.key(key)
                    xh.wait_until(lambda: first_ms(program.log(), rf"-> wl_surface@{box}\.destroy\(\)"),
                                  f"{key} to answer the box")
                    xh.wait_until(lambda: first_frame_ms(program.log(), main), "the main window's first frame")
                    self.assertIsNone(program.process.poll(), "the program goes on after its box")


if __name__ == "__main__":
    unittest.main()
