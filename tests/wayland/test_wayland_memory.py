"""Memory on Wayland, as the soak checks it on X11: a visit of the native window to a large size
takes its buffers (tens of MiB of shared memory mapped by the program), and back at its first
size, with that one frame painted and nothing after it, the program gives them back: its
resident memory returns to within 2 MiB of what it was before the visit. (A later paint would
give the program a second chance to let a large buffer go, and so hide one that the restore's
frame kept.) Then the wheel, and a close with exit code 0."""

import re
import unittest

import wlharness as wl
from wlharness import xh

SELECT = f"[app_id={xh.PROGRAM_ID}]"
VISIT_KEPT_KIB = 2048


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def frames_attached(log):
    """The size of each buffer attached to the window's surface, in order, from the program's
    WAYLAND_DEBUG output (the window's surface is the one given buffers wider than any cursor)."""
    sizes, frames = {}, []
    for line in log.splitlines():
        if match := re.search(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", line):
            sizes[match[1]] = (int(match[2]), int(match[3]))
        elif (match := re.search(r"-> wl_surface@\d+\.attach\(wl_buffer@(\d+),", line)) and \
                sizes.get(match[1], (0, 0))[0] > 256:
            frames.append(sizes[match[1]])
    return frames


def frames_since_large(log):
    """The frames attached since the last one of a large size."""
    frames = frames_attached(log)
    large = max(i for i, size in enumerate(frames) if size[0] > 3000)
    return frames[large + 1:]


class Memory(unittest.TestCase):
    def test_the_buffers_of_a_large_size_are_given_back(self):
        with wl.Session() as session:
            program = session.launch(WAYLAND_DEBUG="1")
            view = program.view()
            wl.wait_client_picture(program, fits=lambda size: size == xh.CLIENT_96, frame_log=True)
            before = rss_kib(program.pid)
            # sway sizes the container, title bar and borders included.
            session.swaymsg(SELECT, "resize", "set", "3800", "2100")
            large = wl.wait_client_picture(program, fits=lambda size: size[0] > 3700, frame_log=True)
            during = rss_kib(program.pid)
            # One buffer of the large size alone is about 30 MiB.
            self.assertGreater(during - before, 20 * 1024, "the large window took its buffers")

            # Its rect leaves the title bar (deco_rect) out.
            session.swaymsg(SELECT, "resize", "set", str(view["rect"]["width"]),
                            str(view["rect"]["height"] + view["deco_rect"]["height"]))
            wl.wait_client_picture(program, fits=lambda size: size == xh.CLIENT_96, frame_log=True)
            self.assertEqual(frames_since_large(program.log()), [xh.CLIENT_96], "one frame painted since the restore")
            xh.wait_until(lambda: rss_kib(program.pid) - before <= VISIT_KEPT_KIB,
                          f"the resident memory back within {VISIT_KEPT_KIB} KiB of the {before} KiB before the visit")
            after = rss_kib(program.pid)
            self.assertEqual(frames_since_large(program.log()), [xh.CLIENT_96],
                             "still that one frame when the memory came back")
            print(f"\nRSS around a visit to {large[0]} x {large[1]} (MiB): before {before / 1024:.1f}, "
                  f"during {during / 1024:.1f}, after {after / 1024:.1f} ({after - before:+d} KiB)")

            program.point_at(300, 200)
            session.press("button5")
            program.wait_title(xh.WHEEL_DOWN_TITLE)
            session.swaymsg(SELECT, "kill")
            xh.assert_clean_exit(self, program)


if __name__ == "__main__":
    unittest.main()
