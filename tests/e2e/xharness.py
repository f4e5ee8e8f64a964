"""A private X session for the end-to-end tests: Xvfb, optionally a window manager, and the
program; the one module the tests import.

Everything here drives and reads the real thing through ordinary X tools (xdotool, xprop,
xwininfo, xrdb, xwd). Every wait polls with short sleeps up to a deadline, and every process
started here is ended on cleanup, also when a test fails. The jobs it stands on have modules of
their own, whose names it hands on: processes (sessions, waits, helpers, idle counters),
screenshots (reading xwd and PPM) and expectations (what the program must show).
"""

import os
import re
import select
import shutil
import subprocess
import threading
import time

# Handed on: the tests reach every harness name through this module.
from expectations import (CLIENT_96, PICTURE_SIZE, PROGRAM_ID, TITLE, WHEEL_DOWN_TITLE, WHEEL_TITLES,  # noqa: F401
                          WHEEL_UP_TITLE,
                          client_size_at,
                          decoded_picture, is_blue, is_red, picture_colours, reduced_picture, stretch_mismatch,
                          stretch_samples, wait_for_picture, wait_for_stretch)
from processes import (DEADLINE, POLL, Session, SharedProgramTestCase, TimedLaunch, activity, peak_rss_kib,  # noqa: F401
                       assert_clean_exit, assert_idle, helper_path, program_path, unexpected_x_errors, wait_until,
                       with_sanitizer_log)
from screenshots import Image, Palette, parse_xwd, read_ppm  # noqa: F401
from processes import first_frame_figures, next_line  # noqa: F401

# These tests are about X11: with a compositor named, the program would open a Wayland window.
os.environ.pop("WAYLAND_DISPLAY", None)


class Geometry:
    def __init__(self, x, y, width, height, viewable):
        self.x, self.y, self.width, self.height, self.viewable = x, y, width, height, viewable

    def __repr__(self):
        return f"Geometry(x={self.x}, y={self.y}, {self.width}x{self.height}, viewable={self.viewable})"


class XSession(Session):
    """One Xvfb (and optionally openbox) with its own display number, HOME and resources."""

    def __init__(self, screen=(1920, 1080), window_manager=False, dpi=None, workarea=None, margins=None, depth=24,
                 xvfb_args=(), tcp=False, dock=None):
        """window_manager: False for none, True or "openbox", or one of WINDOW_MANAGERS' names.
        dock: the width of a dock along the left edge that reserves it (strut_dock), mapped before
        the window manager starts.
        xvfb_args: more of Xvfb's options (e.g. "-extension", "MIT-SHM"; "-cc", "0"). tcp: the
        programs reach the server over TCP on 127.0.0.1, as a remote display is reached."""
        self.screen = screen
        self.depth = depth
        self.xvfb_args = list(xvfb_args)
        self.tcp = tcp
        super().__init__("wheelview-e2e-")
        self.home = self.folder
        self.xvfb = None
        self.display = None
        try:
            self._start_xvfb()
            if dpi is not None:
                self.set_dpi(dpi)
            if dock is not None:
                self._start_dock(dock)
            if window_manager is True or window_manager == "openbox":
                self._start_openbox(margins)
            elif window_manager:
                self._start_window_manager(window_manager)
            if workarea is not None:
                self.set_workarea(*workarea)
        except BaseException:
            self.close()
            raise

    # -- processes ----------------------------------------------------------------------------

    def env(self, **extra):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, HOME=self.home, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("XAUTHORITY", None)
        env.update(extra)
        return with_sanitizer_log(env, self.folder)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            width, height = self.screen
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-noreset", "-listen" if self.tcp else "-nolisten", "tcp",
                 "-screen", "0", f"{width}x{height}x{self.depth}", *self.xvfb_args],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL, start_new_session=True)
            self.processes.append(self.xvfb)
            os.close(write_end)
            write_end = -1
            number = b""
            end = time.monotonic() + DEADLINE
            while not number.endswith(b"\n"):
                remaining = end - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise RuntimeError("Xvfb did not report its display number")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise RuntimeError(f"Xvfb exited with {self.xvfb.wait()} before reporting a display")
                number += chunk
            self.display = ("127.0.0.1:" if self.tcp else ":") + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def _start_dock(self, width):
        dock = self.spawn([helper_path("strut_dock"), str(width)], stdout=subprocess.PIPE)
        if dock.stdout.readline() != b"ready\n":
            raise RuntimeError(f"strut_dock exited with {dock.wait()} before its dock was mapped")

    def _start_openbox(self, margins=None):
        """Starts openbox; margins (top, bottom, left, right) shrink the work area it publishes."""
        # Our own copy of the default configuration, so that the user's never applies.
        config = os.path.join(self.home, "rc.xml")
        with open("/etc/xdg/openbox/rc.xml") as default:
            text = default.read()
        if margins is not None:
            top, bottom, left, right = margins
            text, count = re.subn(r"<margins>.*?</margins>",
                                  f"<margins><top>{top}</top><bottom>{bottom}</bottom>"
                                  f"<left>{left}</left><right>{right}</right></margins>", text, flags=re.DOTALL)
            if count != 1:
                raise RuntimeError("openbox's default rc.xml has no <margins> block to change")
        with open(config, "w") as out:
            out.write(text)
        process = subprocess.Popen(["openbox", "--sm-disable", "--config-file", config], env=self.env(),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        wait_until(lambda: "window id #" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   "openbox to announce itself on the root window")
        # Openbox publishes its work area a moment later; the program reads it at start-up.
        wait_until(self.workarea, "openbox to publish _NET_WORKAREA")
        self._wait_window_manager_ready("openbox")

    def _start_window_manager(self, name):
        """Starts one of WINDOW_MANAGERS with its defaults and waits until it has announced itself."""
        process = subprocess.Popen(WINDOW_MANAGERS[name], env=self.env(NO_AT_BRIDGE="1"), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        self.end_with_its_group(process)
        wait_until(lambda: "window id #" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   f"{name} to announce itself on the root window")
        wait_until(self.workarea, f"{name} to publish _NET_WORKAREA")
        self._wait_window_manager_ready(name)

    def _wait_window_manager_ready(self, name):
        """Until the window manager takes new windows on: it announces itself before its event loop
        runs, and openbox drops a map asked for in between. The helper stays connected for the
        session, so that its window's id is never handed to the program (see the helper).

        A key goes first: the first key sent through XTEST switches the server's keyboard, and
        its keymap, to XTEST's device, and the window manager grabs its keys anew on the change; a
        key sent while it does (the tests' alt+F4) reaches the focused window instead. The probe's
        map is answered after the change, which comes first in the window manager's queue."""
        self.run(["xdotool", "key", "shift"])
        probe = self.spawn([helper_path("window_manager_ready")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if probe.stdout.readline() != b"ready\n":
            raise AssertionError(f"{name} did not frame a new window (helper exit code {probe.wait()}): "
                                 f"{probe.stderr.read().decode(errors='replace')}")

    def launch(self, command=None, **popen):
        """Starts the program (or another command); returns a Program (window not waited for)."""
        started = time.monotonic()
        process = self.spawn(command or [program_path()], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **popen)
        self.check_ending(process)
        return Program(self, process, started)

    def kill_xvfb(self):
        self._end(self.xvfb)

    # -- tools --------------------------------------------------------------------------------

    def xprop_root(self, *names):
        return self.run(["xprop", "-root", *names], check=False)

    def set_workarea(self, x, y, width, height):
        self.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                  f"{x}, {y}, {width}, {height}"])

    def frame_extents(self, window):
        """(left, right, top, bottom) of a window from _NET_FRAME_EXTENTS, or None without one."""
        text = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        numbers = re.findall(r"\d+", text.partition("=")[2])
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def screenshot(self, window):
        """A window's contents as xwd reads them from the server."""
        return parse_xwd(self.run(["xwd", "-id", str(window), "-silent"], binary=True))

    def geometry(self, window):
        """A window's place on the root, size and whether it is viewable, as xwininfo tells them."""
        text = self.run(["xwininfo", "-id", str(window)])

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", text).group(1))

        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                        field("Height"), "IsViewable" in text)

    def workarea(self):
        text = self.xprop_root("_NET_WORKAREA")
        numbers = [int(n) for n in re.findall(r"\d+", text.partition("=")[2])]
        return tuple(numbers[:4])

    def set_monitors(self, monitors):
        """Splits the screen into RandR monitors [(name, x, y, width, height), ...], the first one
        primary and holding the screen's output, as `xrandr --setmonitor` does for a user."""
        for index, (name, x, y, width, height) in enumerate(monitors):
            output = "screen" if index == 0 else "none"
            self.run(["xrandr", "--setmonitor", name, f"{width}/{width // 4}x{height}/{height // 4}+{x}+{y}", output])
        self.run(["xrandr", "--output", "screen", "--primary"], check=False)

    def set_dpi(self, dpi):
        subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), env=self.env(),
                       capture_output=True, timeout=DEADLINE, check=True)

    def top_level_windows(self):
        """Ids of the root window's children."""
        text = self.run(["xwininfo", "-root", "-children"])
        return [int(match, 16) for match in re.findall(r"^\s+(0x[0-9a-f]+)", text, re.MULTILINE)]


# KWin 6 leaves its shortcuts (alt+F4) to KDE's daemon, which a desktop session starts first (from
# its autostart entry): here too, KWin starting once the daemon owns its name on the bus. KWin 5
# has them built in, and no such entry.
KWIN_X11 = """daemon="$(sed -n 's/^Exec=//p' /etc/xdg/autostart/kglobalacceld.desktop 2>/dev/null)"
if [ -n "$daemon" ]; then
  $daemon &
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel | grep -q 'boolean true'; do
    kill -0 $! || exit 1
    sleep 0.05
  done
fi
exec kwin_x11 --replace"""

# The other window managers, each as it starts in a session of its own; xfwm4, mutter and KWin
# keep their settings in services they reach over a D-Bus session bus. KWin publishes _NET_WORKAREA
# only once a window reserves space: start it with a dock.
WINDOW_MANAGERS = {
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "fluxbox": ["fluxbox"],
    "icewm": ["icewm"],
    "mutter": ["dbus-run-session", "--", "mutter", "--x11", "--replace"],
    "kwin_x11": ["dbus-run-session", "--", "sh", "-c", KWIN_X11],
}


class Program:
    """The running program and its client window."""

    def __init__(self, session, process, started):
        self.session, self.process, self.started = session, process, started
        self.pid = process.pid
        self._window = None

    def window(self):
        """The client window (the one carrying our WM_CLASS), waited for."""
        if self._window is None:
            self._window = wait_until(self._find_window, f"a window of pid {self.pid}")
        return self._window

    def _find_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program exited with {self.process.returncode} before showing a window: "
                                 f"{self.process.stderr.read().decode(errors='replace')}")
        ids = self.session.run(["xdotool", "search", "--pid", str(self.pid)], check=False).split()
        for window in map(int, ids):
            if "wheelview" in self.session.run(["xprop", "-id", str(window), "WM_CLASS"], check=False):
                return window
        return None

    def geometry(self):
        return self.session.geometry(self.window())

    def wait_viewable(self):
        try:
            return wait_until(lambda: (g := self.geometry()).viewable and g, "the window to be mapped")
        except AssertionError as failure:
            # Whether a window manager took the window on (its parent, WM_STATE), and where the
            # program waits.
            tree = self.session.run(["xwininfo", "-tree", "-id", str(self.window())], check=False)
            parent = re.search(r"Parent window id: .*", tree)
            state = self.session.run(["xprop", "-id", str(self.window()), "WM_STATE"], check=False).strip()
            raise AssertionError(f"{failure}\n{parent and parent.group(0)}; {state}\n{self._where()}") from None

    def wait_size(self, width, height):
        return wait_until(lambda: (g := self.geometry()).viewable and (g.width, g.height) == (width, height) and g,
                          f"a {width}x{height} client area")

    def title(self):
        """The title as raw bytes, exactly as xdotool reads it (its trailing newline dropped)."""
        out = self.session.run(["xdotool", "getwindowname", str(self.window())], binary=True)
        return out[:-1] if out.endswith(b"\n") else out

    def xprop(self, *args):
        return self.session.run(["xprop", *args, "-id", str(self.window())])

    def frame_extents(self):
        return self.session.frame_extents(self.window())

    def screenshot(self):
        return self.session.screenshot(self.window())

    def click(self, button, x=100, y=100):
        self.session.run(["xdotool", "mousemove", "--window", str(self.window()), str(x), str(y),
                          "click", str(button)])

    def wait_title(self, expected, deadline=DEADLINE):
        wait_until(lambda: self.title() == expected, f"the title {expected.decode()}", deadline)

    def turn_wheel(self, button, x=100, y=100, deadline=DEADLINE):
        """One notch up (4) or down (5) over (x, y), and the title it must give, waited for."""
        self.click(button, x, y)
        self.wait_title(WHEEL_TITLES[button], deadline)

    def watch_titles(self):
        """Every title the window takes from now on, in a list that fills while the test goes on
        (a title set again unchanged is not listed twice); the watcher ends with the session."""
        watcher = self.session.spawn(["stdbuf", "-oL", "xprop", "-spy", "-id", str(self.window()), "_NET_WM_NAME"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        titles = []
        started = threading.Event()

        def follow():
            current = None
            for line in watcher.stdout:
                match = re.search(rb'= "(.*)"$', line.rstrip(b"\n"))
                title = match.group(1) if match else line
                if not started.is_set():
                    current = title
                    started.set()  # xprop prints the title it finds first: from here on, changes
                elif title != current:
                    current = title
                    titles.append(title)

        threading.Thread(target=follow, daemon=True).start()
        wait_until(lambda: started.wait(POLL), "the title watcher to start")
        return titles

    def assert_not_a_wheel_step(self, test, send):
        """send() is taken as no wheel step (see the function of the same name)."""
        assert_not_a_wheel_step(test, send, self.click, self.wait_title, self.watch_titles)

    def wait_exit(self, deadline=DEADLINE):
        try:
            return self.process.wait(timeout=deadline)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not exit within {deadline:.0f} s\n{self._where()}") from None

    def _where(self):
        """Where a stuck program is: its state, the processor time it has used, and its stack."""
        with open(f"/proc/{self.pid}/stat") as stat:
            state = stat.read().rpartition(")")[2].split()[0]
        lines = [f"state {state}, {self.cpu_ticks()} clock ticks of processor time"]
        if shutil.which("gdb"):
            trace = subprocess.run(["gdb", "-batch", "-p", str(self.pid), "-ex", "bt"], capture_output=True,
                                   timeout=DEADLINE, check=False)
            lines += [line for line in trace.stdout.decode(errors="replace").splitlines() if line.startswith("#")]
        return "\n".join(lines)

    def cpu_ticks(self):
        """utime + stime of the process, in clock ticks."""
        return activity(self.pid)[0]

    def peak_rss_kib(self):
        return peak_rss_kib(self.pid)


def assert_not_a_wheel_step(test, send, notch, wait_title, watch_titles):
    """send() is taken as no wheel step. From each title, the notch that keeps it and the one that
    turns it, sent behind it, show that the program has handled it (it handles its input in
    order); send() taken as the notch that turns the title would show among the titles.
    notch(button) turns the wheel over the window one notch up (4) or down (5), wait_title(title)
    waits for the window's title, watch_titles() gives the list of the titles it takes from then
    on."""
    for keep, turn in ((5, 4), (4, 5)):
        notch(keep)
        wait_title(WHEEL_TITLES[keep])
        titles = watch_titles()
        send()
        notch(keep)
        notch(turn)
        wait_title(WHEEL_TITLES[turn])
        wait_until(lambda: titles, "the watcher's word of the new title")
        test.assertEqual(titles, [WHEEL_TITLES[turn]], "the titles the window took")


class ProgramTestCase(SharedProgramTestCase):
    """Tests that share one program, shown in its own X server, for the whole class."""

    @classmethod
    def open_session(cls):
        return XSession()

    @classmethod
    def start_program(cls, session):
        program = session.launch()
        cls.window = program.window()
        program.wait_viewable()
        return program
