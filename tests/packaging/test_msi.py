"""The Windows installer under Wine, in a fresh prefix, with openbox in Xvfb: an older version
installed, then this one over it (a major upgrade: one entry, with the new version, and the new
executable in place of the old one's different bytes); the executable, the notices, the
Start-menu shortcut (its target read back with lnkinfo, its key path a value under HKCU) and the
Add/Remove Programs entry (no Change, no Repair) checked; the installed program run (its title,
a wheel step); the older installer run again, which must refuse and change nothing; then
`msiexec /x`, after which no file, shortcut or registry entry that the install added is left.

scripts/test-packaging.sh sets the environment: WHEELVIEW_MSI and WHEELVIEW_OLD_MSI (the installer
and one of an older version), WHEELVIEW_EXE and WHEELVIEW_OLD_EXE (the executables in them: the
older one differs in its bytes, not in its version record, so that only the upgrade can put the
new one in place), WHEELVIEW_VERSION and WHEELVIEW_OLD_VERSION (their releases' versions), and
WINEPREFIX (a fresh prefix)."""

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
SHORTCUT_KEY_PATH = r"HKCU\Software\WheelView"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
INSTALLER_FOLDERS = tuple(r"\\Installer\\" + name.replace("\\", r"\\") + "]" for name in (
    "Features", "Products", "UpgradeCodes", r"UserData\S-1-5-18\Components", r"UserData\S-1-5-18\Products"))
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
INSTALL_DIR = r"C:\Program Files\WheelView"
# Temporary folders, which Wine and msiexec use for every run: not what an installer leaves.
def volatile(path):
    return path.endswith("/temp") or path == "windows/temp"


def msi_table(msi, table):
    """The rows of one of an installer's tables, read with msitools: lists of fields (the
    three lines of column names, types and the table's name left out)."""
    text = subprocess.run(["msiinfo", "export", msi, table], capture_output=True, text=True, check=True).stdout
    return [line.split("\t") for line in text.splitlines()[3:]]


def msi_property(msi, name):
    (value,) = [row[1] for row in msi_table(msi, "Property") if row[0] == name]
    return value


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
        """Every key and value of the machine's and the user's software registry (HKLM\\Software,
        HKCU\\Software), as Wine stores them once its server has ended (system.reg and user.reg:
        "[key] time" lines, then the key's values; the times are left out). Left out too: the
        empty folders in which msiexec keeps what it knows of installed products, which Windows
        always has and Wine makes at its first install."""
        self.session.wait_wineserver()
        found = set()
        for hive in ("system.reg", "user.reg"):
            key = None
            with open(os.path.join(os.environ["WINEPREFIX"], hive), encoding="utf-8", errors="replace") as stored:
                for line in stored:
                    if line.startswith("["):
                        key = line[:line.rindex("]") + 1]
                        key = f"{hive} {key}" if key.startswith("[Software\\\\") else None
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

    def installed(self):
        return os.path.join(drive_c(), "Program Files", "WheelView")

    def assert_installed(self, msi, release_version, exe):
        """One Add/Remove Programs entry, of the installer's product version; the executable is exe."""
        version = msi_property(msi, "ProductVersion")
        # Three fields, the release's first three: Windows Installer compares no more.
        self.assertRegex(version, r"^\d+\.\d+\.\d+$")
        self.assertTrue(release_version.startswith(version + "."), (version, release_version))
        entries = self.wheelview_entries()
        self.assertEqual([e["DisplayVersion"] for e in entries.values()], [version], f"one entry: {entries}")
        with open(os.path.join(self.installed(), "wheelview.exe"), "rb") as got, open(exe, "rb") as built:
            self.assertEqual(got.read(), built.read(), f"the installed executable is {exe}")
        return next(iter(entries.values()))

    def test_upgrade_run_refused_downgrade_and_remove(self):
        files_before, registry_before = files_of(drive_c()), self.registry()
        with open(os.environ["WHEELVIEW_EXE"], "rb") as new, open(os.environ["WHEELVIEW_OLD_EXE"], "rb") as old:
            self.assertNotEqual(new.read(), old.read(), "the older installer carries other bytes")

        self.msiexec("/i", os.environ["WHEELVIEW_OLD_MSI"])
        self.assert_installed(os.environ["WHEELVIEW_OLD_MSI"], os.environ["WHEELVIEW_OLD_VERSION"],
                              os.environ["WHEELVIEW_OLD_EXE"])
        self.msiexec("/i", os.environ["WHEELVIEW_MSI"])
        entry = self.assert_installed(os.environ["WHEELVIEW_MSI"], os.environ["WHEELVIEW_VERSION"],
                                      os.environ["WHEELVIEW_EXE"])
        self.assertEqual(entry["Publisher"], "The WheelView authors")
        # One feature and no interface: Windows offers neither Change nor Repair.
        self.assertEqual((entry.get("NoModify"), entry.get("NoRepair")), ("0x1", "0x1"), entry)
        # The entry's icon: Wine's msi keeps it with the product's registration (Windows also
        # names it in the entry, as DisplayIcon).
        (product,) = self.wheelview_entries(PRODUCTS, "ProductName").values()
        icon = os.path.join(drive_c(), *product["ProductIcon"][3:].split("\\"))
        with open(icon, "rb") as got, open(os.path.join(SOURCE, "assets", "wheelview.ico"), "rb") as ours:
            self.assertEqual(got.read(), ours.read(), "the entry's icon is the program's")
        self.assertEqual(sorted(os.listdir(self.installed())), ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "wheelview.exe"])
        self.assert_shortcut()

        self.run_installed_program()
        self.assert_downgrade_refused()

        self.msiexec("/x", os.environ["WHEELVIEW_MSI"])
        self.assertEqual(self.wheelview_entries(), {})
        files_after, registry_after = files_of(drive_c()), self.registry()
        self.assertEqual((sorted(set(files_after) - set(files_before)),
                          sorted(p for p in set(files_before) & set(files_after) if files_before[p] != files_after[p])),
                         ([], []), "files added or changed by the install, left after its removal")
        self.assertEqual(sorted(registry_after - registry_before), [], "registry entries left after the removal")

    def assert_shortcut(self):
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
        # Its component's key path: a value under the installing user's key.
        value = self.session.wine("reg", "query", SHORTCUT_KEY_PATH, "/v", "StartMenuShortcut")
        self.assertRegex(value, r"StartMenuShortcut\s+REG_DWORD\s+0x1\b", value)

    def assert_downgrade_refused(self):
        """The older installer over this one: it fails in its launch conditions, for the one that
        says why, and changes nothing."""
        files_before, registry_before = files_of(drive_c()), self.registry()
        older, newer = os.environ["WHEELVIEW_OLD_MSI"], os.environ["WHEELVIEW_MSI"]
        log = os.path.join(drive_c(), "downgrade.log")
        result = self.session.wine_result("msiexec", "/i", older, "/qn", "/l*v", r"C:\downgrade.log")
        # ERROR_INSTALL_FAILURE (1603); a Linux exit status keeps the low 8 bits of wine's.
        self.assertEqual(result.returncode, 1603 & 0xFF, result.stderr.decode(errors="replace"))
        with open(log, encoding="utf-8", errors="replace") as text:
            logged = text.read()
        os.remove(log)
        # Why: it found the newer product installed, and a launch condition failed. Wine's msi
        # does not write the failed condition's text into a quiet install's log (Windows does):
        # it is read from the installer instead.
        self.assertIn(f"Found application: {msi_property(newer, 'ProductCode')}", logged)
        self.assertRegex(logged, r"Action ended [\d:]+: LaunchConditions\. Return value 0\.")
        self.assertNotIn("InstallFiles", logged)
        self.assertIn(["NOT WIX_DOWNGRADE_DETECTED", "A newer version of WheelView is already installed."],
                      msi_table(older, "LaunchCondition"))
        self.assertEqual(files_of(drive_c()), files_before, "files after the refused downgrade")
        self.assertEqual(self.registry(), registry_before, "the registry after the refused downgrade")
        self.assertEqual([e["DisplayVersion"] for e in self.wheelview_entries().values()],
                         [msi_property(newer, "ProductVersion")])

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
