"""The Debian package on a minimal Debian 12 system and on a Debian 13 one, each a chroot made by
mmdebstrap (the package is built on Debian 12; its Depends are met on both): an older package
installed by apt with the dependencies it resolves, then this one over it (every file of the new
package in place, nothing of the old one's left); the installed /usr/bin/wheelview run in Xvfb
(its title, a wheel step, the picture) and the package's autopkgtest (debian/tests/control: its
test script run in the chroot, after its Depends are installed there); the installed desktop
entry and metainfo validated; then the package removed (none of its files left) and purged with
its dependencies, and the system compared with what it was before.

The older package is this one taken apart and packed again under a lower version, its binary with
bytes appended (it runs all the same) and with a file this one no longer has: a second build of the
same tree would cost the stage minutes for the same proof.

scripts/test-packaging.sh sets the environment: WHEELVIEW_DEB (the package), WHEELVIEW_CHROOT (an
empty folder for the systems) and WHEELVIEW_E2E_HELPERS (decode_picture, built for this machine)."""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
import xharness  # noqa: E402

ID = "org.wheelview.WheelView"
INSTALLED = ["/usr/bin/wheelview", f"/usr/share/applications/{ID}.desktop", f"/usr/share/metainfo/{ID}.metainfo.xml",
             "/usr/share/man/man1/wheelview.1.gz", "/usr/share/doc/wheelview/copyright"] + \
            [f"/usr/share/icons/hicolor/{s}x{s}/apps/{ID}.png" for s in (16, 24, 32, 48, 256)]


def sources(release):
    """A release with its updates, as a user's system has it."""
    return [f"deb http://deb.debian.org/debian {release} main", f"deb http://deb.debian.org/debian {release}-updates main",
            f"deb http://deb.debian.org/debian-security {release}-security main"]


SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
OLD_VERSION = "0.9.0.0"
OLD_ONLY = "/usr/share/doc/wheelview/README.old-release"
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


def digest(path):
    with open(path, "rb") as content:
        return hashlib.sha256(content.read()).hexdigest()


def package_files(deb, into):
    """{installed path: content digest} of every regular file of a package (unpacked into a folder)."""
    subprocess.run(["dpkg-deb", "-x", deb, into], check=True)
    return {"/" + os.path.relpath(os.path.join(folder, name), into): digest(os.path.join(folder, name))
            for folder, _, files in os.walk(into) for name in files
            if not os.path.islink(os.path.join(folder, name))}


def make_older_package(deb, folder):
    """The package packed again as OLD_VERSION: its binary with bytes appended, and OLD_ONLY added."""
    tree = os.path.join(folder, "tree")
    subprocess.run(["dpkg-deb", "-R", deb, tree], check=True)
    control = os.path.join(tree, "DEBIAN", "control")
    with open(control, encoding="utf-8") as text:
        fields = re.sub(r"(?m)^Version: .*$", f"Version: {OLD_VERSION}", text.read())
    with open(control, "w", encoding="utf-8") as text:
        text.write(fields)
    with open(os.path.join(tree, "usr", "bin", "wheelview"), "ab") as binary:
        binary.write(b"an older build\n")
    with open(tree + OLD_ONLY, "w", encoding="utf-8") as text:
        text.write("A file of an older release only.\n")
    sums = subprocess.run(["md5sum", *(os.path.relpath(os.path.join(d, f), tree) for d, _, files in os.walk(tree)
                                       if not d.startswith(os.path.join(tree, "DEBIAN")) for f in files
                                       if not os.path.islink(os.path.join(d, f)))],
                          cwd=tree, capture_output=True, text=True, check=True).stdout
    with open(os.path.join(tree, "DEBIAN", "md5sums"), "w", encoding="utf-8") as text:
        text.write(sums)
    older = os.path.join(folder, f"wheelview_{OLD_VERSION}_amd64.deb")
    subprocess.run(["dpkg-deb", "--root-owner-group", "-b", tree, older], check=True, capture_output=True)
    return older


class DebianPackageTest:
    """The checks on one release's system (release: its code name), made for each release below."""
    release = None
    root = None

    @classmethod
    def setUpClass(cls):
        cls.root = os.path.join(os.environ["WHEELVIEW_CHROOT"], cls.release)
        os.makedirs(cls.root)
        subprocess.run(["mmdebstrap", "--quiet", "--mode=root", "--variant=minbase", cls.release, cls.root]
                       + sources(cls.release), check=True, timeout=900)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def in_chroot(self, *args):
        result = subprocess.run(["chroot", self.root, *args], capture_output=True, timeout=600, check=False,
                                env={"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive",
                                     "LC_ALL": "C.UTF-8"})
        self.assertEqual(result.returncode, 0, f"{args}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode()

    def installed_version(self):
        return self.in_chroot("dpkg-query", "-W", "-f=${Version}", "wheelview")

    def install(self, deb):
        shutil.copy(deb, os.path.join(self.root, "tmp", "wheelview.deb"))
        self.in_chroot("apt-get", "install", "--yes", "--quiet", "--no-install-recommends", "/tmp/wheelview.deb")

    def test_upgrade_run_remove_and_purge(self):
        before = snapshot(self.root)
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        new_files = package_files(os.environ["WHEELVIEW_DEB"], os.path.join(work, "new"))
        older = make_older_package(os.environ["WHEELVIEW_DEB"], work)
        # mmdebstrap leaves no package lists behind. Recommends are left out, to keep the stage short.
        self.in_chroot("apt-get", "update", "--quiet")

        self.install(older)
        self.assertEqual(self.installed_version(), OLD_VERSION)
        self.assertTrue(os.path.isfile(self.root + OLD_ONLY))
        self.assertNotEqual(digest(self.root + "/usr/bin/wheelview"), new_files["/usr/bin/wheelview"])
        self.install(os.environ["WHEELVIEW_DEB"])
        self.assertEqual(self.installed_version(), os.path.basename(os.environ["WHEELVIEW_DEB"]).split("_")[1])
        self.assertEqual({path: digest(self.root + path) for path in new_files}, new_files,
                         "every file of the new package in place")
        self.assertFalse(os.path.lexists(self.root + OLD_ONLY), "the older package's own file is gone")

        listed = self.in_chroot("dpkg", "--listfiles", "wheelview").split()
        for path in INSTALLED:
            self.assertIn(path, listed)
            self.assertTrue(os.path.isfile(self.root + path), path)
        self.assertNotIn(OLD_ONLY, listed)
        validators = ((["desktop-file-validate"], f"/usr/share/applications/{ID}.desktop"),
                      (["appstreamcli", "validate", "--no-net"], f"/usr/share/metainfo/{ID}.metainfo.xml"))
        for validator, path in validators:
            with self.subTest(validator=validator[0]):
                result = subprocess.run(validator + [self.root + path], capture_output=True, check=False)
                self.assertEqual(result.returncode, 0, result.stdout.decode() + result.stderr.decode())
        self.assertEqual(os.stat(self.root + "/usr/bin/wheelview").st_mode & 0o7777, 0o755)

        self.run_installed_program()
        self.run_autopkgtest()

        self.in_chroot("apt-get", "remove", "--yes", "--quiet", "wheelview")
        self.assertEqual(sorted(path for path in new_files if os.path.lexists(self.root + path)), [],
                         "files of the package left after its removal")
        # With no configuration files, nothing of the package is left for a purge: dpkg forgets it
        # at its removal. The purge is of the dependencies it alone needed.
        self.assertNotIn("wheelview", self.in_chroot("dpkg-query", "-W", "-f=${Package}\\n").split())
        self.in_chroot("apt-get", "autoremove", "--purge", "--yes", "--quiet")
        after = snapshot(self.root)
        added = sorted(set(after) - set(before))
        removed = sorted(set(before) - set(after))
        changed = sorted(p for p in set(before) & set(after) if before[p] != after[p])
        self.assertEqual((added, removed, changed), ([], [], []), "the system after the purge")

    def run_autopkgtest(self):
        """The package's autopkgtest, as a runner would: its Depends installed, its test script run
        (as root, with the allow-stderr restriction: its exit code decides); then its Depends
        purged, so that the system can be compared afterwards."""
        with open(os.path.join(SOURCE, "debian", "tests", "control"), encoding="utf-8") as control:
            stanza = control.read()
        tests = re.search(r"(?m)^Tests:\s*(.+)$", stanza).group(1).split()
        depends = [d.strip() for d in re.search(r"(?m)^Depends:\s*(.+)$", stanza).group(1).split(",")]
        extra = [d for d in depends if d not in ("@", "wheelview")]
        self.in_chroot("apt-get", "install", "--yes", "--quiet", "--no-install-recommends", *extra)
        for test in tests:
            shutil.copy(os.path.join(SOURCE, "debian", "tests", test), os.path.join(self.root, "tmp", test))
            output = self.in_chroot("/tmp/" + test)
            print(f"\nautopkgtest {test}: {output}")
            os.remove(os.path.join(self.root, "tmp", test))
        self.in_chroot("apt-get", "purge", "--yes", "--quiet", "--autoremove", *extra)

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


class OnDebian12(DebianPackageTest, unittest.TestCase):
    release = "bookworm"


class OnDebian13(DebianPackageTest, unittest.TestCase):
    release = "trixie"


if __name__ == "__main__":
    unittest.main()
