"""The soak: the real program under openbox for a long run of real input, driven by soak_driver:
wheel steps alternating up and down, resizes between 1 x 1 and 3840 x 2400, live DPI changes and
iconify / restore cycles, interleaved, after a visit to a 4800 x 3000 window and back. The title
is the last direction after every step, no error box opens, the memory the visit took comes back
(within 2 MiB of what the window held before it) with no paint after the restore's, peak memory
after the warm-up grows by at most
1 MiB, and afterwards the program is idle again (no processor time). It prints the memory curve,
the wheel-to-title latency and a table of its slowest steps.

WHEELVIEW_SOAK_SCALE scales the counts (10 000 steps, 500 resizes, 20 DPI changes, 200 cycles);
the test suite runs a tenth of them, ./scripts/soak.sh all of them."""

import os
import subprocess
import time
import unittest

import xharness as xh

FULL_COUNTS = {"wheel steps": 10000, "resizes": 500, "DPI changes": 20, "iconify cycles": 200}
# What the visit and the warm-up take: two resizes each, two DPI changes, one cycle, 23 steps.
LEAST = {"wheel steps": 23, "resizes": 4, "DPI changes": 2, "iconify cycles": 1}
PEAK_GROWTH_KIB = 1024
VISIT_KEPT_KIB = 2048


def counts():
    scale = float(os.environ.get("WHEELVIEW_SOAK_SCALE", "0.1"))
    return {name: max(LEAST[name], round(full * scale)) for name, full in FULL_COUNTS.items()}


class Soak(unittest.TestCase):
    def test_soak(self):
        wanted = counts()
        sanitized = bool(os.environ.get("WHEELVIEW_SANITIZED"))
        with xh.XSession(screen=(4800, 3000), window_manager=True, dpi=96) as session:
            program = session.launch()
            window = program.window()
            program.wait_viewable()
            started = time.monotonic()
            driver = session.spawn([xh.helper_path("soak_driver"), "soak", str(window), str(program.pid),
                                    str(session.xvfb.pid), *map(str, wanted.values())],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            out, err = driver.communicate(timeout=3600)
            seconds = time.monotonic() - started
            text = out.decode(errors="replace")
            self.assertEqual(driver.returncode, 0, f"the soak failed:\n{text[-2000:]}\n{err.decode(errors='replace')}")
            lines = [line.split() for line in text.splitlines()]
            before, during, after = next(map(int, f[1:]) for f in lines if f[0] == "visit")
            warm_hwm = next(int(fields[1]) for fields in lines if fields[0] == "warm-up")
            curve = [(int(f[1]), int(f[2]), int(f[3])) for f in lines if f[0] == "rss"]
            p50, p99, worst = next(map(float, f[1:]) for f in lines if f[0] == "latency-us")
            done = next(list(map(int, f[1:])) for f in lines if f[0] == "done")
            slowest = [line.split(maxsplit=7)[1:] for line in text.splitlines() if line.startswith("slowest ")]

            print(f"\nsoak of {dict(zip(wanted, done))} in {seconds:.0f} s")
            print(f"RSS around a visit to 4800 x 3000 (MiB): before {before / 1024:.1f}, during {during / 1024:.1f}, "
                  f"after {after / 1024:.1f} ({after - before:+d} KiB)")
            print("RSS curve (wheel steps: VmRSS / VmHWM, MiB): " +
                  ", ".join(f"{steps}: {rss / 1024:.1f} / {hwm / 1024:.1f}" for steps, rss, hwm in curve))
            print(f"peak RSS after warm-up {warm_hwm / 1024:.2f} MiB, at the end {curve[-1][2] / 1024:.2f} MiB "
                  f"(+{curve[-1][2] - warm_hwm} KiB)")
            print(f"wheel-to-title latency: p50 {p50 / 1000:.2f} ms, p99 {p99 / 1000:.2f} ms, max {worst / 1000:.2f} ms")
            print("slowest wheel steps (ms; step; clicked at; ms the program, the X server and the driver each waited "
                  "for a processor meanwhile; what came before it):\n" +
                  "\n".join(f"  {int(us) / 1000:8.2f}  {step:>5}  {clock}  " +
                            " ".join(f"{int(ms) / 1000:7.2f}" for ms in queued) + f"  {after}"
                            for us, step, clock, *queued, after in slowest))
            print(f"processor time of the program over the soak: {program.cpu_ticks() / os.sysconf('SC_CLK_TCK'):.2f} s")

            self.assertEqual(done, list(wanted.values()), "every step was taken")
            if not sanitized:  # the sanitizers hold freed memory back on purpose
                self.assertGreater(during - before, 40 * 1024, "the large window took its buffer")
                self.assertLessEqual(after - before, VISIT_KEPT_KIB, "the memory of the large window came back")
                self.assertLessEqual(curve[-1][2] - warm_hwm, PEAK_GROWTH_KIB, "peak RSS grew after the warm-up")

            # No error box, and idle again: no processor time while nothing happens.
            self.assertIsNone(program.process.poll(), "the program is still running")
            # A wheel step whose title has come back: the program has handled all that came before.
            program.turn_wheel(5)
            program.turn_wheel(4)
            xh.assert_idle(self, program.pid, 2.0)

            session.run([xh.helper_path("send_close"), str(window)])
            self.assertEqual(program.wait_exit(), 0)
            self.assertEqual(program.process.stderr.read(), b"", "nothing is written")


if __name__ == "__main__":
    unittest.main()
