"""Shift and Ctrl held on the seat's keyboard reach a wheel handler's shift state in sway, as on
X11: counting_wheelview writes each call with the keys it says are held ("down 2 shift").

A wtype holds the keys (-M) and stays; the notch is scrolled only once the program's WAYLAND_DEBUG
log shows the compositor's modifiers event with those keys, so the keys are known to have come
first. The masks are the core modifiers' bits the compositor passes on from wtype's keymap:
Shift 1, Control 4.

The keyboard is taken only behind the first frame (its keymap would delay that frame in KWin):
the program asks for it after its first commit of a buffer."""

import re
import subprocess
import unittest

import wlharness as wl
from wlharness import xh

LONG_MS = str(24 * 3600 * 1000)  # the holding wtype stays until it is ended

# (what the keyboard does, wtype's arguments, the depressed mask to wait for, the keys written)
STEPS = [("Shift held", ["-M", "shift"], 1, " shift"),
         ("Ctrl held", ["-M", "ctrl"], 4, " ctrl"),
         ("Shift and Ctrl held", ["-M", "shift", "-M", "ctrl"], 5, " shift ctrl"),
         ("Shift pressed and let go", ["-M", "shift", "-m", "shift"], 0, "")]


def keyboard_taken_ms(log):
    """The stamp of the program's wl_seat.get_keyboard in its WAYLAND_DEBUG log, or None."""
    match = re.search(r"^\[\s*(\d+)\.(\d+)\]\s+-> wl_seat@\d+\.get_keyboard\(", log, re.MULTILINE)
    return int(match.group(1)) + int(match.group(2)) / 1000 if match else None


def last_depressed(log):
    masks = re.findall(r"wl_keyboard@\d+\.modifiers\(\d+, (\d+), \d+, \d+, \d+\)", log)
    return int(masks[-1]) if masks else None


class WheelKeys(unittest.TestCase):
    def test_shift_and_ctrl_reach_the_wheel_handler(self):
        with wl.Session() as session:
            session.start_keyboard()
            program = session.launch([xh.helper_path("counting_wheelview")], stdout_pipe=True, WAYLAND_DEBUG="1")
            xh.wait_until(lambda: program.view()["focused"], "the window to have the keyboard")
            program.point_at(400, 300)
            session.scroll("wheel", "v", 15)
            self.assertEqual(xh.next_line(program.process.stdout, "the call with no key"), "down 1")
            taken = xh.wait_until(lambda: keyboard_taken_ms(program.log()), "the program to take the keyboard")
            self.assertGreaterEqual(taken, wl.first_commit_ms(program.log()), "the keyboard taken behind the first frame")
            for count, (what, keys, mask, written) in enumerate(STEPS, 2):
                with self.subTest(what):
                    holder = session.spawn(["wtype", *keys, "-s", LONG_MS], env=session.env(),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    xh.wait_until(lambda: last_depressed(program.log()) == mask,
                                  f"the modifiers {mask} to reach the program")
                    session.scroll("wheel", "v", 15)
                    self.assertEqual(xh.next_line(program.process.stdout, f"the call with {what}"),
                                     f"down {count}{written}")
                    xh.Session._end(holder)


if __name__ == "__main__":
    unittest.main()
