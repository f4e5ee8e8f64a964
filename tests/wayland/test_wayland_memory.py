"""Memory on Wayland, as the soak checks it on X11: a visit of the native window to a large size
takes its buffers (tens of MiB of shared memory mapped by the program), and back at its first
size the program gives them back: its resident memory returns to within 2 MiB of what it was
before the visit. Then the wheel, and a close with exit code 0."""

import unittest

import wlharness as wl
from wlharness import xh

SELECT = f"[app_id={xh.PROGRAM_ID}]"
VISIT_KEPT_KIB = 2048


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


class Memory(unittest.TestCase):
    def test_the_buffers_of_a_large_size_are_given_back(self):
        with wl.Session() as session:
            program = session.launch()
            view = program.view()
            wl.wait_client_picture(program, fits=lambda size: size == xh.CLIENT_96)
            before = rss_kib(program.pid)
            # sway sizes the container, title bar and borders included.
            session.swaymsg(SELECT, "resize", "set", "3800", "2100")
            large = wl.wait_client_picture(program, fits=lambda size: size[0] > 3700)
            during = rss_kib(program.pid)
            # Its rect leaves the title bar (deco_rect) out.
            session.swaymsg(SELECT, "resize", "set", str(view["rect"]["width"]),
                            str(view["rect"]["height"] + view["deco_rect"]["height"]))
            wl.wait_client_picture(program, fits=lambda size: size == xh.CLIENT_96)
            xh.wait_until(lambda: rss_kib(program.pid) - before <= VISIT_KEPT_KIB,
                          f"the resident memory back within {VISIT_KEPT_KIB} KiB of the {before} KiB before the visit")
            after = rss_kib(program.pid)
            print(f"\nRSS around a visit to {large[0]} x {large[1]} (MiB): before {before / 1024:.1f}, "
                  f"during {during / 1024:.1f}, after {after / 1024:.1f} ({after - before:+d} KiB)")
            # One buffer of the large size alone is about 30 MiB.
            self.assertGreater(during - before, 20 * 1024, "the large window took its buffers")

            program.point_at(300, 200)
            session.press("button5")
            program.wait_title(xh.WHEEL_DOWN_TITLE)
            session.swaymsg(SELECT, "kill")
            self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
