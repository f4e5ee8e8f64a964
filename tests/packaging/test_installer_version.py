"""The installer's product version for a release's version (packaging/installer-version.sh):
Windows Installer compares three fields, of at most 255, 255 and 65535; a release whose fourth
field is not 0 is refused, as its installer would install beside the one before it."""

import os
import subprocess
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "installer-version.sh")

MAPPED = [("1.0.0.0", "1.0.0"), ("0.9.0.0", "0.9.0"), ("2.13.417.0", "2.13.417"), ("255.255.65535.0", "255.255.65535")]
REFUSED = [
    ("1.0.0.1", "the fourth field is 1"),
    ("1.0.0.65535", "the fourth field is 65535"),
    ("256.0.0.0", "at most 255"),
    ("1.256.0.0", "at most 255"),
    ("1.0.65536.0", "at most 65535"),
    ("1.0.0", "not four numbers"),
    ("1.0.0.0.0", "not four numbers"),
    ("1.0.0.0-rc1", "not four numbers"),
    ("99999999999999999999.0.0.0", "not four numbers"),
]


def run(version):
    return subprocess.run([SCRIPT, version], capture_output=True, text=True, check=False)


class InstallerVersionTest(unittest.TestCase):
    def test_mapped(self):
        for version, product_version in MAPPED:
            with self.subTest(version=version):
                result = run(version)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, product_version + "\n", ""))

    def test_refused(self):
        for version, reason in REFUSED:
            with self.subTest(version=version):
                result = run(version)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertIn(reason, result.stderr)


if __name__ == "__main__":
    unittest.main()
