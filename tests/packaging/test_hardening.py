"""The hardening of the Debian packages' binary, amd64 and arm64, read from the packages as built:
hardening-check on /usr/bin/wheelview (PIE, stack protector, fortified functions, read-only
relocations, immediate binding), and the compiler's switches that each of the program's compile
units records in the -dbgsym package's debugging information (DW_AT_producer), which show the two
protections that hardening-check cannot see on bookworm.

Control flow integrity: every unit is compiled with -fcf-protection (x86-64) or
-mbranch-protection=standard (arm64), but the linker marks a binary as protected only when every
object in it is, and bookworm's C library start files (Scrt1.o, crti.o, crtn.o) are not: so
hardening-check, which reads that mark, runs with --nocfprotection. Stack clash protection shows
in the code only in a function with a frame of a page or more, which the program has none of:
hardening-check says "unknown" there, and the switch is read from the units instead.

scripts/test-packaging.sh sets the environment: WHEELVIEW_DIST (the release's folder) and
WHEELVIEW_VERSION."""

import glob
import os
import re
import subprocess
import tempfile
import unittest

# hardening-check's verdicts that must read "yes" (stack clash and control flow: see above).
VERDICTS = ["Position Independent Executable", "Stack protected", "Fortify Source functions",
            "Read-only relocations", "Immediate binding"]
# The switches every C and C++ unit of the program must be compiled with, by architecture.
SWITCHES = {
    "amd64": ["-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection=full"],
    "arm64": ["-fstack-protector-strong", "-fstack-clash-protection", "-mbranch-protection=standard"],
}


def unpack(deb, into):
    subprocess.run(["dpkg-deb", "-x", deb, into], check=True)
    return into


class HardeningTest(unittest.TestCase):
    def package(self, name, arch):
        return os.path.join(os.environ["WHEELVIEW_DIST"], f"{name}_{os.environ['WHEELVIEW_VERSION']}_{arch}.deb")

    def test_hardening_check(self):
        for arch in SWITCHES:
            with self.subTest(arch=arch), tempfile.TemporaryDirectory() as folder:
                binary = os.path.join(unpack(self.package("wheelview", arch), folder), "usr", "bin", "wheelview")
                result = subprocess.run(["hardening-check", "--nocfprotection", binary], capture_output=True,
                                        text=True, check=False)
                print(f"\n{arch}: {result.stdout}")
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                for verdict in VERDICTS:
                    self.assertRegex(result.stdout, rf"\n {re.escape(verdict)}: yes\b", verdict)

    def test_every_unit_compiled_with_the_protections(self):
        for arch, switches in SWITCHES.items():
            with self.subTest(arch=arch), tempfile.TemporaryDirectory() as folder:
                (debug,) = glob.glob(os.path.join(unpack(self.package("wheelview-dbgsym", arch), folder),
                                                  "usr", "lib", "debug", ".build-id", "*", "*.debug"))
                info = subprocess.run(["readelf", "--debug-dump=info", debug], capture_output=True, text=True,
                                      check=True).stdout
                producers = re.findall(r"DW_AT_producer\s*:.*?(GNU C\S* .*)", info)
                print(f"\n{arch}: {len(producers)} C and C++ units; {sorted(set(producers))}")
                for producer in producers:
                    flags = producer.split()
                    self.assertEqual([s for s in switches if s not in flags], [], producer)
                # The program builds in batches of 32 files (the unity build): 7 units in December 2026.
                self.assertGreater(len(producers), 5, "the program's units")


if __name__ == "__main__":
    unittest.main()
