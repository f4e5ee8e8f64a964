"""No CPU while idle, and a live Xft.dpi change rescales the window."""

import unittest

import xharness as xh
from display_sockets import Relay


def wait_painted(program):
    """The window's geometry once its screenshot is the picture stretched to its size."""
    def take():
        geometry = program.geometry()
        if not geometry.viewable:
            return None
        try:
            image = program.screenshot()
        except AssertionError:  # unmapped again between the two looks (iconify, or its animation)
            return None
        image.geometry = geometry
        image.client = (geometry.width, geometry.height)
        return image

    return xh.wait_for_stretch(take, "the picture painted at the window's size").geometry


class Idle(unittest.TestCase):
    def test_no_cpu_while_idle(self):
        with xh.XSession() as session:
            program = session.launch()
            wait_painted(program)
            program.turn_wheel(4)
            xh.assert_idle(self, program.pid, 3.0)
            self.assertIsNone(program.process.poll())


class LiveDpi(unittest.TestCase):
    def test_xrdb_merge_rescales(self):
        for window_manager in (False, True):
            with self.subTest(window_manager=window_manager):
                # Big enough that the window stays on screen at 144 DPI wherever it was put.
                with xh.XSession(screen=(2560, 1600), window_manager=window_manager, dpi=96) as session:
                    program = session.launch()
                    program.wait_size(*xh.CLIENT_96)
                    for dpi in (120, 96, 144):
                        session.set_dpi(dpi)
                        geometry = program.wait_size(*xh.client_size_at(dpi))
                        print(f"\nafter xrdb -merge Xft.dpi {dpi}: {geometry.width} x {geometry.height} at {geometry.x}, {geometry.y}"
                              f"{' under openbox' if window_manager else ''}")
                        # Repainted at the new size: the whole picture, stretched again.
                        wait_painted(program)
                    self.assertEqual(program.title(), b"Form1")


class RefusedResize(unittest.TestCase):
    """A DPI change asks for a new client size. A window the window manager keeps as it is
    (maximised) does not take it, and the picture must still be drawn for the size the window
    really has, whenever the change comes; openbox resizes an iconified window, which comes back
    at the new size. The program reaches the server through a relay, so that the test sees the
    resize it asks for and the window manager's answer before it looks at the size."""

    def test_the_form_follows_the_size_the_window_keeps(self):
        for state in ("maximised", "iconified"):
            for moment in ("while the window manager acts", "once it has acted"):
                with self.subTest(state=state, moment=moment), \
                        xh.XSession(window_manager=True, dpi=96, margins=(40, 0, 100, 30)) as session:
                    relay = Relay(session.display)
                    self.addCleanup(relay.close)
                    program = session.launch(env=session.env(DISPLAY=relay.display.name))
                    wait_painted(program)
                    window = program.window()
                    if state == "maximised":
                        session.run([xh.helper_path("maximize"), str(window), "on"])
                        if moment == "once it has acted":
                            xh.wait_until(lambda: (program.geometry().width, program.geometry().height) != xh.CLIENT_96,
                                          "the maximised size")
                            wait_painted(program)
                    else:
                        session.run(["xdotool", "windowminimize", str(window)])
                        if moment == "once it has acted":
                            xh.wait_until(lambda: not program.geometry().viewable, "the window iconified")
                    since = len(relay.requests)
                    session.set_dpi(120)
                    asked = xh.wait_until(lambda: relay.resizes(window, since), "the program's resize for 120 DPI")[-1]
                    if state == "maximised":
                        if moment == "once it has acted":
                            # The window manager answers the resize of a maximised window with the
                            # size it keeps (a synthetic ConfigureNotify).
                            answer = xh.wait_until(lambda: relay.configure_notifies(window, asked[2]),
                                                   "the window manager's answer to the resize")[-1]
                            self.assertNotEqual(answer, asked[:2], "the maximised window kept its size")
                        kept = wait_painted(program)
                        if moment == "once it has acted":
                            self.assertEqual((kept.width, kept.height), answer, "painted for the size it kept")
                        self.assertNotEqual((kept.width, kept.height), xh.client_size_at(120), "the window was maximised")
                        session.run([xh.helper_path("maximize"), str(window), "off"])
                    else:
                        session.run(["xdotool", "windowactivate", "--sync", str(window)])
                    # Back to normal, the window's size and the picture agree again.
                    restored = wait_painted(program)
                    print(f"\n{state}, DPI changed {moment}: asked for {asked[0]} x {asked[1]}, "
                          f"painted for {restored.width} x {restored.height}")
                    if state == "iconified":
                        self.assertEqual((restored.width, restored.height), xh.client_size_at(120))
                    self.assertEqual(program.title(), b"Form1")

if __name__ == "__main__":
    unittest.main()
