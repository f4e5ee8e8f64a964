"""The Debian package on a minimal Debian 12 system: a chroot made by mmdebstrap, the package
installed by apt with the dependencies it resolves, the installed /usr/bin/wheelview run in
Xvfb (its title, a wheel step, the picture), the installed desktop entry and metainfo validated,
then the package purged with its dependencies and the system compared with what it was before.

scripts/test-packaging.sh sets the environment: WHEELVIEW_DEB (the package), WHEELVIEW_CHROOT (an
empty folder for the system) and WHEELVIEW_E2E_HELPERS (decode_picture, built for this machine)."""

import hashlib
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import xharness  # noqa: E402

ID = "org.wheelview.WheelView"
INSTALLED = ["/usr/bin/wheelview", f"/usr/share/applications/{ID}.desktop", f"/usr/share/metainfo/{ID}.metainfo.xml",
             "/usr/share/man/man1/wheelview.1.gz", "/usr/share/doc/wheelview/copyright"] + \
            [f"/usr/share/icons/hicolor/{s}x{s}/apps/{ID}.png" for s in (16, 24, 32, 48, 256)]
# Debian 12 with its updates, as a user's system has it.
SOURCES = ["deb http://deb.debian.org/debian bookworm main", "deb http://deb.debian.org/debian bookworm-updates main",
           "deb http://deb.debian.org/debian-security bookworm-security main"]
# What apt and dpkg keep about what they did, and caches and logs: not what a package leaves behind.
BOOKKEEPING = ("proc", "sys", "dev", "run", "tmp", "var/lib/apt", "var/lib/dpkg", "var/cache", "var/log")


def snapshot(root):
    """{path: (mode, link target or content digest)} of every file and folder of the system."""
    found = {}
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        folders[:] = [f for f in folders if os.path.normpath(os.path.join(relative, f)) not in BOOKKEEPING]
        for name in folders + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            if os.path.islink(path):
                what = os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as content:
                    what = hashlib.sha256(content.read()).hexdigest()
            else:
                what = None
            found[os.path.relpath(path, root)] = (status.st_mode, what)
    return found


class DebianPackageTest(unittest.TestCase):
    root = None

    @classmethod
    def setUpClass(cls):
        cls.root = os.environ["WHEELVIEW_CHROOT"]
        subprocess.run(["mmdebstrap", "--quiet", "--mode=root", "--variant=minbase", "bookworm", cls.root] + SOURCES,
                       check=True, timeout=900)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def in_chroot(self, *args):
        result = subprocess.run(["chroot", self.root, *args], capture_output=True, timeout=600, check=False,
                                env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive",
                                     "LC_ALL": "C.UTF-8"})
        self.assertEqual(result.returncode, 0, f"{args}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode()

    def test_install_run_and_purge(self):
        before = snapshot(self.root)
        shutil.copy(os.environ["WHEELVIEW_DEB"], os.path.join(self.root, "tmp", "wheelview.deb"))
        # mmdebstrap leaves no package lists behind. Recommends are left out, to keep the stage short.
        self.in_chroot("apt-get", "update", "--quiet")
        self.in_chroot("apt-get", "install", "--yes", "--quiet", "--no-install-recommends", "/tmp/wheelview.deb")

        listed = self.in_chroot("dpkg", "--listfiles", "wheelview").split()
        for path in INSTALLED:
            self.assertIn(path, listed)
            self.assertTrue(os.path.isfile(self.root + path), path)
        validators = ((["desktop-file-validate"], f"/usr/share/applications/{ID}.desktop"),
                      (["appstreamcli", "validate", "--no-net"], f"/usr/share/metainfo/{ID}.metainfo.xml"))
        for validator, path in validators:
            with self.subTest(validator=validator[0]):
                result = subprocess.run(validator + [self.root + path], capture_output=True, check=False)
                self.assertEqual(result.returncode, 0, result.stdout.decode() + result.stderr.decode())
        self.assertEqual(os.stat(self.root + "/usr/bin/wheelview").st_mode & 0o7777, 0o755)

        self.run_installed_program()

        self.in_chroot("apt-get", "purge", "--yes", "--quiet", "--autoremove", "wheelview")
        after = snapshot(self.root)
        added = sorted(set(after) - set(before))
        removed = sorted(set(before) - set(after))
        changed = sorted(p for p in set(before) & set(after) if before[p] != after[p])
        self.assertEqual((added, removed, changed), ([], [], []), "the system after the purge")

    def run_installed_program(self):
        """The installed program in a private Xvfb (the chroot reaches it through its abstract socket)."""
        with xharness.XSession() as session:
            program = session.launch(["chroot", self.root, "/usr/bin/wheelview"])
            program.wait_viewable()
            self.assertEqual(program.title(), b"Form1")
            image = xharness.wait_for_picture(program.screenshot)
            self.assertEqual((image.width, image.height), xharness.CLIENT_96)
            for button in (5, 4):
                program.turn_wheel(button)
            session._end(program.process)  # SIGTERM: the program's end request
            self.assertEqual(program.process.returncode, 0)


if __name__ == "__main__":
    unittest.main()
