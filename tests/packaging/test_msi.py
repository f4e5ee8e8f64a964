"""The Windows installer under Wine, in a fresh prefix, with openbox in Xvfb: an older version
installed, then this one over it (a major upgrade: one entry, with the new version); the
executable, the notices, the Start-menu shortcut (its target read back with lnkinfo) and the
Add/Remove Programs entry checked; the installed program run (its title, a wheel step); then
`msiexec /x`, after which no file, shortcut or registry entry that the install added is left.

scripts/test-packaging.sh sets the environment: WHEELVIEW_MSI and WHEELVIEW_OLD_MSI (the installer
and one of an older version), WHEELVIEW_EXE (the executable in them), WHEELVIEW_VERSION and
WHEELVIEW_OLD_VERSION, and WINEPREFIX (a fresh prefix)."""

import hashlib
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "windows"))
from test_windows import WINE_DEADLINE, WineProgram, WineSession  # noqa: E402
from xharness import wait_until  # noqa: E402

UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
INSTALLER_FOLDERS = tuple(r"\\Installer\\" + name.replace("\\", r"\\") + "]" for name in (
    "Features", "Products", "UpgradeCodes", r"UserData\S-1-5-18\Components", r"UserData\S-1-5-18\Products"))
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
INSTALL_DIR = r"C:\Program Files\WheelView"
# Temporary folders, which Wine and msiexec use for every run: not what an installer leaves.
def volatile(path):
    return path.endswith("/temp") or path == "windows/temp"


def drive_c():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c")


def files_of(folder):
    """{path below folder, in lower case as Windows compares them: content digest} of every file
    (and None for every folder)."""
    found = {}
    for current, folders, files in os.walk(folder):
        relative = os.path.relpath(current, folder).lower()
        folders[:] = [f for f in folders if not volatile(os.path.normpath(os.path.join(relative, f.lower())))]
        for name in folders:
            found[os.path.join(relative, name.lower())] = None
        for name in files:
            with open(os.path.join(current, name), "rb") as content:
                found[os.path.join(relative, name.lower())] = hashlib.sha256(content.read()).hexdigest()
    # The folder of msiexec's own copies of installers, which Windows always has and Wine makes
    # at its first install: what it holds is checked, the folder itself is not the installer's.
    found.pop(os.path.join("windows", "installer"), None)
    return found


class InstallerTest(unittest.TestCase):
    session = None
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(window_manager=True)
        cls.session.end_wineserver()

    @classmethod
    def tearDownClass(cls):
        cls.session.end_wineserver()
        cls.session.close()

    def registry(self):
        """Every key and value of the machine's software registry (HKLM\\Software), as Wine stores
        it once its server has ended (system.reg: "[key] time" lines, then the key's values; the
        times are left out). Left out too: the empty folders in which msiexec keeps what it knows
        of installed products, which Windows always has and Wine makes at its first install."""
        self.session.wait_wineserver()
        found, key = set(), None
        with open(os.path.join(os.environ["WINEPREFIX"], "system.reg"), encoding="utf-8", errors="replace") as stored:
            for line in stored:
                if line.startswith("["):
                    key = line[:line.rindex("]") + 1]
                    key = key if key.startswith("[Software\\\\") else None
                    if key and not key.endswith(INSTALLER_FOLDERS):
                        found.add(key)
                elif key and line.strip() and not line.startswith("#"):
                    found.add(f"{key} {line.strip()}")
        return found

    def wheelview_entries(self, root=UNINSTALL, name="DisplayName"):
        """{key: {value name: data}} of the keys below root whose value name is WheelView: by
        default the Add/Remove Programs entries."""
        text = self.session.wine("reg", "query", root, "/s")
        entries, key = {}, None
        for line in text.splitlines():
            if line.startswith("HKEY_"):
                key = line.strip()
                entries[key] = {}
            elif key and (match := re.match(r"\s+(\S+)\s+REG_\w+\s+(.*)", line)):
                entries[key][match.group(1)] = match.group(2).strip()
        return {k: v for k, v in entries.items() if v.get(name) == "WheelView"}

    def msiexec(self, *args):
        self.session.wine("msiexec", *args, "/qn")

    def test_upgrade_run_and_remove(self):
        files_before, registry_before = files_of(drive_c()), self.registry()

        self.msiexec("/i", os.environ["WHEELVIEW_OLD_MSI"])
        entries = self.wheelview_entries()
        self.assertEqual([e["DisplayVersion"] for e in entries.values()], [os.environ["WHEELVIEW_OLD_VERSION"]])
        self.msiexec("/i", os.environ["WHEELVIEW_MSI"])
        entries = self.wheelview_entries()
        self.assertEqual(len(entries), 1, f"one entry after the upgrade: {entries}")
        (entry,) = entries.values()
        self.assertEqual(entry["DisplayVersion"], os.environ["WHEELVIEW_VERSION"])
        self.assertEqual(entry["Publisher"], "The WheelView authors")
        # The entry's icon: Wine's msi keeps it with the product's registration (Windows also
        # names it in the entry, as DisplayIcon).
        (product,) = self.wheelview_entries(PRODUCTS, "ProductName").values()
        icon = os.path.join(drive_c(), *product["ProductIcon"][3:].split("\\"))
        with open(icon, "rb") as got, open(os.path.join(SOURCE, "assets", "wheelview.ico"), "rb") as ours:
            self.assertEqual(got.read(), ours.read(), "the entry's icon is the program's")

        installed = os.path.join(drive_c(), "Program Files", "WheelView")
        self.assertEqual(sorted(os.listdir(installed)), ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "wheelview.exe"])
        with open(os.path.join(installed, "wheelview.exe"), "rb") as got, open(os.environ["WHEELVIEW_EXE"], "rb") as built:
            self.assertEqual(got.read(), built.read(), "the installed executable is the one built")

        # Windows puts a per-machine install's shortcut into the common Start menu; Wine's msi
        # puts it into the installing user's.
        menus = [("ProgramData",), ("users", os.environ.get("USER", "root"), "AppData", "Roaming")]
        shortcuts = [path for menu in menus
                     if os.path.isfile(path := os.path.join(drive_c(), *menu, "Microsoft", "Windows", "Start Menu",
                                                            "Programs", "WheelView.lnk"))]
        self.assertEqual(len(shortcuts), 1, "one Start-menu shortcut")
        (shortcut,) = shortcuts
        info = subprocess.run(["lnkinfo", shortcut], capture_output=True, check=True).stdout.decode(errors="replace")
        # A real shortcut names its target; an advertised one names the installer's feature instead.
        self.assertRegex(info, r"Local path\s*:\s*" + re.escape(INSTALL_DIR + r"\wheelview.exe"), info)
        self.assertRegex(info, r"Working directory\s*:\s*" + re.escape(INSTALL_DIR), info)
        self.assertRegex(info, r"Icon location\s*:", info)

        self.run_installed_program()

        self.msiexec("/x", os.environ["WHEELVIEW_MSI"])
        self.assertEqual(self.wheelview_entries(), {})
        files_after, registry_after = files_of(drive_c()), self.registry()
        self.assertEqual((sorted(set(files_after) - set(files_before)),
                          sorted(p for p in set(files_before) & set(files_after) if files_before[p] != files_after[p])),
                         ([], []), "files added or changed by the install, left after its removal")
        self.assertEqual(sorted(registry_after - registry_before), [], "registry entries left after the removal")

    def run_installed_program(self):
        launched = self.session.launch(["wine", INSTALL_DIR + r"\wheelview.exe"])
        self.addCleanup(self.session._end, launched.process)
        program = WineProgram(self.session, launched.process, launched.started)
        wait_until(lambda: program.geometry().viewable, "the installed program's window", WINE_DEADLINE)
        self.assertEqual(program.title(), b"Form1")
        for button in (5, 4):
            program.turn_wheel(button, 300, 200, WINE_DEADLINE)
        self.session._end(launched.process)  # ended before the removal, as a user would close it


if __name__ == "__main__":
    unittest.main()
