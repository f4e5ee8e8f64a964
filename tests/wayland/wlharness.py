"""A private headless Wayland compositor for the end-to-end tests: sway (or weston, KWin or
mutter), the program, a virtual pointer and virtual keyboards; optionally sway's Xwayland, for the
program as an X11 client.

The compositor is read back with its own tools: swaymsg -t get_tree for each window's name,
app id and rectangles, grim for screenshots; KWin's scripting, over D-Bus, for its windows;
mutter's screen cast, through PipeWire, for its monitor. Input is real: swaymsg moves the seat's
cursor and presses its wheel buttons; the virtual pointer gives the seat its pointer and scrolls
like a touchpad; wtype types through sway's virtual-keyboard protocol; mutter's remote-desktop
session moves its pointer and turns its wheel. Every process started here is ended on cleanup,
also when a test fails: the program first, by SIGTERM, which it must answer with exit code 0, and
no session passes with a sanitizer's report in a program's stderr.
"""

import glob
import json
import math
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import xharness as xh  # noqa: E402  (shared: program path, waits, the picture and its checks)

SOCKET = "wayland-1"  # what sway takes first in a fresh runtime folder
OUTPUT = "HEADLESS-1"
SECOND_OUTPUT = "HEADLESS-2"
OUTPUT_SIZE = (3840, 2160)  # room for the window at scale 2 too
WESTON_SIZE = (1280, 800)
KWIN = "/usr/bin/kwin_wayland"
# KWin 6's scripting lists windows with windowList(), KWin 5's with clientList().
KWIN_WINDOWS_JS = ("function kwinWindows() { return workspace.windowList ? workspace.windowList() "
                   ": workspace.clientList(); }")
MUTTER_SIZE = (1920, 1080)
MUTTER_MONITOR = "Meta-0"  # the connector of mutter's virtual monitor


def wayland_helper_path(name):
    """A helper executable of the Wayland stage (virtual_pointer, remote_desktop)."""
    folder = os.environ.get("WHEELVIEW_WAYLAND_HELPERS")
    if not folder:
        raise RuntimeError("set WHEELVIEW_WAYLAND_HELPERS to the folder of the Wayland stage's helper executables")
    return os.path.join(folder, name)


def _unprivileged():
    """(uid, gid) to run the compositor as: sway refuses to run as root."""
    if os.geteuid() != 0:
        return None
    user = pwd.getpwnam("nobody")
    return user.pw_uid, user.pw_gid


def _store_kwin_output(home, width, height, scale):
    """KWin 6's stored setting of its virtual output: there the scale comes from it, --scale only
    makes the output's mode that many times larger (KWin 5 reads no such file and takes --scale)."""
    output = {"connectorName": "Virtual-0", "scale": scale, "transform": "Normal",
              "mode": {"width": round(width * scale), "height": round(height * scale), "refreshRate": 60000}}
    setup = {"lidClosed": False, "outputs": [{"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0},
                                              "priority": 0}]}
    os.makedirs(os.path.join(home, ".config"))
    with open(os.path.join(home, ".config", "kwinoutputconfig.json"), "w") as out:
        json.dump([{"name": "outputs", "data": [output]}, {"name": "setups", "data": [setup]}], out)


class MutterServiceFailure(Exception):
    """mutter's remote-desktop session or screen cast failed the test (no answer to a call, no
    frame at all): a fault outside the program, the one kind of failure a mutter test may try a
    fresh session for."""


def in_fresh_sessions(test, one_session, *args):
    """one_session(*args), tried again in a fresh session when mutter's services failed it (the
    one failure tried again), at most three times in all."""
    failures = []
    for _ in range(3):
        try:
            return one_session(*args)
        except MutterServiceFailure as failure:
            failures.append(str(failure))
    test.fail("\n".join(failures))


class Session(xh.Session):
    """One headless compositor with its own runtime folder."""

    def __init__(self, compositor="sway", scale=1, xwayland=False, floating=True, second_output_scale=None):
        """sway only: floating=False lets windows tile; second_output_scale adds HEADLESS-2 at
        that scale, right of the first output."""
        self.compositor = compositor
        super().__init__("wheelview-wayland-")
        self.runtime = self.folder
        self.pointer = None
        self.x_display = None
        self.keyboard = None
        self.programs = []
        try:
            if compositor == "sway":
                self._start_sway(scale, xwayland, floating, second_output_scale)
            elif compositor == "kwin":
                self._start_kwin(scale)
            elif compositor == "mutter":
                self._start_mutter(scale)
            else:
                self._start_weston()
        except BaseException:
            self.close()
            raise

    # -- processes ----------------------------------------------------------------------------

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        env.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        if self.compositor == "sway":
            env["SWAYSOCK"] = self.ipc
        env.update(extra)
        return env

    def _start_sway(self, scale, xwayland, floating=True, second_output_scale=None):
        self.socket = SOCKET
        config = os.path.join(self.runtime, "config")
        width, height = OUTPUT_SIZE
        display_file = os.path.join(self.runtime, "x-display")
        with open(config, "w") as out:
            out.write(f"output {OUTPUT} mode {width}x{height} position 0 0 scale {scale}\n")
            if second_output_scale is not None:
                out.write(f"output {SECOND_OUTPUT} mode {width}x{height} position {width // scale} 0 "
                          f"scale {second_output_scale}\n")
            if floating:
                # Floating: the window keeps the size it asks for instead of filling a tile.
                out.write("for_window [app_id=\".*\"] floating enable\n")
            if xwayland:
                # Xwayland runs as sway's user: that user lets root's clients in, then tells the
                # display sway gave it (written last, so that it is there only once xhost is done).
                out.write("xwayland enable\n"
                          "for_window [class=\".*\"] floating enable\n"
                          f"exec sh -c 'xhost +si:localuser:root >/dev/null && echo \"$DISPLAY\" >{display_file}.new"
                          f" && mv {display_file}.new {display_file}'\n")
            else:
                out.write("xwayland disable\n")
        owner = _unprivileged()
        command = ["sway", "-c", config]
        if owner:
            for path in (self.runtime, config):
                os.chown(path, *owner)
            command = ["setpriv", f"--reuid={owner[0]}", f"--regid={owner[1]}", "--clear-groups"] + command
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK")}
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman",
                   WLR_HEADLESS_OUTPUTS="1" if second_output_scale is None else "2")
        self.server = self.spawn(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ipc = xh.wait_until(lambda: self._alive() and glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock")),
                                 "sway's IPC socket")[0]
        xh.wait_until(lambda: os.path.exists(os.path.join(self.runtime, SOCKET)), "sway's Wayland socket")
        xh.wait_until(lambda: self.outputs(), "sway's output")
        if xwayland:
            xh.wait_until(lambda: self._alive() and os.path.exists(display_file), "Xwayland's display")
            with open(display_file) as named:
                self.x_display = named.read().strip()

    def _start_weston(self):
        self.socket = "wheelview-weston"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime)
        os.chmod(self.runtime, 0o700)
        width, height = WESTON_SIZE
        # No animations: a window's opening zoom only advances while something else repaints,
        # and nothing does around a program that draws one frame and then idles.
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as out:
            out.write("[shell]\nanimation=none\nstartup-animation=none\nfocus-animation=none\n")
        # --debug offers the screenshooter protocol, which weston-screenshooter uses.
        self.server = self.spawn(["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
                                   f"--width={width}", f"--height={height}", "--idle-time=0", "--debug", f"--config={config}"],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=self.runtime)
        xh.wait_until(lambda: self._alive() and os.path.exists(os.path.join(self.runtime, self.socket)),
                      "weston's socket")

    def _start_kwin(self, scale):
        """KWin on a virtual output, as root, without a GPU (QPainter compositing). It runs from a
        copy that keeps its file name: the installed file carries a capability whose exec this
        kind of sandbox refuses, and KWin's own Qt platform plugin loads only in an executable
        named kwin_wayland. dbus-run-session gives it the session bus its scripting is reached on."""
        self.socket = "wheelview-kwin"
        os.chmod(self.runtime, 0o700)
        copy = os.path.join(self.runtime, "bin", "kwin_wayland")
        os.makedirs(os.path.dirname(copy))
        shutil.copy(KWIN, copy)  # the file and its mode, not the capability (an extended attribute)
        bus = os.path.join(self.runtime, "bus")
        self.kwin_log = os.path.join(self.runtime, "kwin.log")
        self.kwin_queries = 0
        width, height = OUTPUT_SIZE
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime, KWIN_COMPOSE="Q")
        _store_kwin_output(self.runtime, width, height, scale)
        tell_bus = 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$0.new" && mv "$0.new" "$0" && exec "$@"'
        with open(self.kwin_log, "wb") as log:
            self.server = self.spawn(
                ["dbus-run-session", "--", "sh", "-c", tell_bus, bus, copy, "--virtual", "--width", str(width),
                 "--height", str(height), "--scale", str(scale), "--socket", self.socket, "--no-lockscreen",
                 "--no-global-shortcuts", "--no-kactivities"], env=env, stdout=subprocess.DEVNULL, stderr=log)
        xh.wait_until(lambda: self._alive() and os.path.exists(bus), "KWin's session bus")
        with open(bus) as named:
            self.bus = named.read().strip()
        xh.wait_until(lambda: self._alive() and os.path.exists(os.path.join(self.runtime, self.socket)),
                      "KWin's socket")
        xh.wait_until(lambda: self._alive() and self._qdbus("/Scripting", check=False).returncode == 0,
                      "KWin's scripting on the session bus")

    def _start_mutter(self, scale=1):
        """mutter on a virtual monitor, as root, without a GPU, in a D-Bus session of its own that
        PipeWire and WirePlumber share: its screen cast goes through them. Then the
        remote-desktop session (remote_desktop), which stays open as long as the session. A
        fractional scale needs mutter's experimental monitor-framebuffer scaling, from its settings
        (a key file here, no settings daemon), and is then set on the monitor with gdctl."""
        self.socket = "wheelview-mutter"
        os.chmod(self.runtime, 0o700)
        bus = os.path.join(self.runtime, "bus")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime)
        if scale != 1:
            settings = os.path.join(self.runtime, ".config", "glib-2.0", "settings")
            os.makedirs(settings)
            with open(os.path.join(settings, "keyfile"), "w") as out:
                out.write("[org/gnome/mutter]\nexperimental-features=['scale-monitor-framebuffer']\n")
            env["GSETTINGS_BACKEND"] = "keyfile"
        start = ('echo "$DBUS_SESSION_BUS_ADDRESS" >"$0.new" && mv "$0.new" "$0" && '
                 '{ pipewire & wireplumber & exec "$@"; }')
        width, height = MUTTER_SIZE
        self.server = self.spawn(
            ["dbus-run-session", "--", "sh", "-c", start, bus, "mutter", "--headless", "--wayland", "--no-x11",
             "--virtual-monitor", f"{width}x{height}", f"--wayland-display={self.socket}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        xh.wait_until(lambda: self._alive() and os.path.exists(bus), "mutter's session bus")
        with open(bus) as named:
            self.bus = named.read().strip()
        xh.wait_until(lambda: self._alive() and os.path.exists(os.path.join(self.runtime, self.socket)),
                      "mutter's socket")
        # Its D-Bus services come a little after its socket.
        for service in ("org.gnome.Mutter.RemoteDesktop", "org.gnome.Mutter.ScreenCast", "org.gnome.Mutter.DisplayConfig"):
            xh.wait_until(lambda: self._alive() and self._bus_has(service), f"mutter's {service} on its session bus")
        if scale != 1:
            # gdctl returns once mutter has applied the configuration.
            self.run(["env", f"DBUS_SESSION_BUS_ADDRESS={self.bus}", "gdctl", "set", "--logical-monitor", "--primary",
                      "--monitor", MUTTER_MONITOR, "--scale", str(scale)])
        self.remote = self.spawn([wayland_helper_path("remote_desktop")], env=self.env(DBUS_SESSION_BUS_ADDRESS=self.bus),
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
        try:
            ready = xh.next_line(self.remote.stdout, "mutter's remote-desktop session and its screen cast").split()
        except AssertionError as failed:
            raise MutterServiceFailure(f"{failed}: {self.remote.stderr.read() if self.remote.poll() is not None else ''}")
        if ready[:1] != ["ready"]:
            raise MutterServiceFailure(f"remote_desktop: {ready} {self.remote.stderr.read()!r}")
        self.cast_node = ready[1]
        self.cast_frame = None
        self.cast_frames = 0
        self._start_cast()
        self.remote_pointer = None
        # mutter 48's seat has no pointer until the session's first event, and that event itself
        # reaches no client: one before the program, in the monitor's corner, away from its window.
        self.remote_desktop("move 0 0")

    def cast_client_area(self, program):
        """The program's client area (of the size at 96 DPI) in a screenshot of mutter's monitor,
        where the pointer, kept at its centre, says it is: found again whenever the program
        last heard the pointer anywhere else (the window moved under it)."""
        width, height = xh.CLIENT_96
        shown = WindowProtocol(program.log())
        if shown.pointer != (shown.surface, float(width // 2), float(height // 2)):
            locate_client_area(self, program)
        monitor = self.cast_screenshot()
        if monitor is None:
            return None
        x, y = self.remote_pointer
        return crop(monitor, x - width // 2, y - height // 2, width, height)

    def wait_cast_picture(self, program, frames_before, mismatch):
        """Until the client area in the screen cast passes mismatch(); a cast that has sent no
        frame since frames_before (its count when the program started) is mutter's failure.
        A screenshot goes through PipeWire and GStreamer: a loaded machine takes seconds for one."""
        try:
            return xh.wait_for_picture(lambda: self.cast_client_area(program), "the picture in mutter's screen cast",
                                       mismatch, deadline=3 * xh.DEADLINE)
        except AssertionError as failure:
            if self.cast_frames == frames_before:
                raise MutterServiceFailure(f"mutter's screen cast sent no frame since the program started: {failure}")
            raise

    def _bus_has(self, service):
        """Whether a service has its name on mutter's session bus."""
        answer = subprocess.run(["dbus-send", f"--bus={self.bus}", "--print-reply", "--dest=org.freedesktop.DBus",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{service}"],
                                capture_output=True, timeout=xh.DEADLINE, check=True).stdout
        return answer.split()[-2:] == [b"boolean", b"true"]

    def remote_desktop(self, command):
        """Sends mutter one remote-desktop call (see remote_desktop.cpp): move X Y, wheel STEPS,
        button CODE down|up."""
        if command.startswith("move "):
            self.remote_pointer = tuple(int(v) for v in command.split()[1:])
        self.remote.stdin.write(command.encode() + b"\n")
        try:
            answer = xh.next_line(self.remote.stdout, f"mutter's answer to {command!r}")
        except AssertionError as failure:
            raise MutterServiceFailure(str(failure)) from None
        if answer != "ok":
            raise MutterServiceFailure(f"remote_desktop answered {answer!r} to {command!r}")

    def cast_screenshot(self):
        """The monitor as mutter casts it (the cursor left out): the last frame of the cast, or None
        before the first. mutter sends a frame only when the monitor changes, so one consumer,
        started with the session (_start_cast), reads the cast from the start and keeps the last
        frame, which is then always what the monitor shows now; a consumer started for each
        screenshot could wait for a frame that a still monitor never sends."""
        return self.cast_frame

    def _start_cast(self):
        width, height = MUTTER_SIZE
        reader = self.spawn(["gst-launch-1.0", "-q", "pipewiresrc", f"path={self.cast_node}", "!", "videoconvert",
                             "!", f"video/x-raw,format=RGB,width={width},height={height}", "!", "fdsink", "fd=1"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        threading.Thread(target=self._read_cast, args=(reader.stdout, width, height), daemon=True).start()

    def _read_cast(self, stream, width, height):
        size = width * height * 3
        while True:
            frame = stream.read(size)
            if len(frame) < size:
                return  # the cast has ended with the session
            self.cast_frame = xh.Image(width, height, frame)
            self.cast_frames += 1

    def _qdbus(self, path, *call, check=True):
        return subprocess.run(["qdbus", "org.kde.KWin", path, *call],
                              env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus), capture_output=True,
                              timeout=xh.DEADLINE, check=check)

    def kwin_script(self, body):
        """Runs a script in KWin; returns what it printed with print() (one line, KWin's log
        prefixes it with "js: ")."""
        self.kwin_queries += 1
        name = f"wheelview-query-{self.kwin_queries}"
        path = os.path.join(self.runtime, name + ".js")
        with open(path, "w") as script:
            script.write(f"function answer(text) {{ print('{name} ' + text); }}\n{KWIN_WINDOWS_JS}\n{body}\n")
        self._qdbus("/Scripting", "org.kde.kwin.Scripting.loadScript", path, name)
        self._qdbus("/Scripting", "org.kde.kwin.Scripting.start")

        def answered():
            with open(self.kwin_log, "rb") as log:
                for line in log.read().decode(errors="replace").splitlines():
                    if line.startswith(f"js: {name} "):
                        return line[len(f"js: {name} "):] or " "
            return self._alive() and None
        text = xh.wait_until(answered, f"KWin's answer to {name}")
        self._qdbus("/Scripting", "org.kde.kwin.Scripting.unloadScript", name, check=False)
        return text.strip()

    def kwin_windows(self):
        """KWin's windows: pid, caption, frame and buffer geometry (logical), whether KWin
        draws their decorations (noBorder false), and their icon as KWin prints it (a QIcon with
        its availableSizes)."""
        return json.loads(self.kwin_script("""
            var windows = [];
            var clients = kwinWindows();
            for (var i = 0; i < clients.length; i++) {
              var c = clients[i], f = c.frameGeometry, b = c.bufferGeometry;
              windows.push({pid: c.pid, caption: c.caption, noBorder: c.noBorder, appId: c.desktopFileName,
                            icon: String(c.icon),
                            frame: [f.x, f.y, f.width, f.height], buffer: [b.x, b.y, b.width, b.height]});
            }
            answer(JSON.stringify(windows));"""))

    def kwin_close(self, pid):
        """Asks KWin to close the process's windows, as its close button does."""
        self.kwin_script(f"""
            var clients = kwinWindows();
            for (var i = 0; i < clients.length; i++) {{ if (clients[i].pid == {pid}) clients[i].closeWindow(); }}
            answer("closed");""")

    def _alive(self):
        if self.server.poll() is not None:
            raise AssertionError(f"{self.compositor} exited with {self.server.returncode}")
        return True

    def launch(self, command=None, x11=False, stdout_pipe=False, **extra_env):
        """Starts the program (with x11, as a client of Xwayland); returns an xharness Program-like
        handle (window not waited for). Its stderr goes to a file of its own, opened for appending:
        the program writes at the end whatever the tests read meanwhile (Program.log). With
        stdout_pipe, its stdout is an unbuffered pipe (for xharness.next_line)."""
        env = self.env(**extra_env)
        if x11:
            env.pop("WAYLAND_DISPLAY")
            env["DISPLAY"] = self.x_display
        log_path = os.path.join(self.folder, f"program-{len(self.programs) + 1}.log")
        started = time.monotonic()
        with open(log_path, "ab") as log:
            process = self.spawn(command or [xh.program_path()], env=env, stderr=log,
                                 **(dict(stdout=subprocess.PIPE, bufsize=0) if stdout_pipe else dict(stdout=subprocess.DEVNULL)))
        program = Program(self, process, started, log_path)
        self.programs.append(program)
        return program

    def kill_compositor(self):
        xh.Session._end(self.server)

    def close(self):
        """Ends the programs first (SIGTERM, which they must answer with exit code 0), then the
        rest; fails when a program did not end cleanly or a sanitizer reported anything in its
        stderr, however it ended."""
        server = getattr(self, "server", None)
        faults = []
        try:
            for program in getattr(self, "programs", []):
                faults += program.end_faults()
            super().close()
        finally:
            if self.compositor == "mutter" and server is not None:
                # mutter can linger on its way out once PipeWire has gone with the session bus:
                # nothing of its session outlives the test.
                try:
                    os.killpg(server.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if faults:
            raise AssertionError("\n".join(faults))

    # -- tools --------------------------------------------------------------------------------

    def swaymsg(self, *args):
        return self.run(["swaymsg", *args])

    def tree(self):
        return json.loads(self.run(["swaymsg", "-r", "-t", "get_tree"]))

    def watch_titles(self, pid):
        """Every title that a window of the process takes from now on, as sway announces it
        (window events of its IPC), in a list that fills while the test goes on; ended with the
        session."""
        watcher = self.spawn(["swaymsg", "-m", "-r", "-t", "subscribe", '["window"]'], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        titles = []
        marked = threading.Event()

        def follow():
            for line in watcher.stdout:
                event = json.loads(line)
                if event["container"].get("pid") != pid:
                    continue
                if event.get("change") == "mark":
                    marked.set()
                elif event.get("change") == "title":
                    titles.append((event["container"]["name"] or "").encode())

        threading.Thread(target=follow, daemon=True).start()
        # The subscription answers nothing when it starts: a mark set on the window, seen come
        # back, shows that every later event will be seen.
        xh.wait_until(lambda: self.swaymsg("--", f"[pid={pid}]", "mark", "--toggle", "watched") is not None and
                      marked.wait(0.2), "sway's window events to reach the watcher")
        return titles

    def outputs(self):
        return json.loads(self.run(["swaymsg", "-r", "-t", "get_outputs"], check=False) or "[]")

    def set_scale(self, scale):
        """Changes the output's scale live; sway leaves floating windows where they were, which at a
        larger scale can be past the output's edge, so they are centred again."""
        self.swaymsg("output", OUTPUT, "scale", str(scale))
        self.swaymsg("[floating]", "move", "position", "center")

    def start_pointer(self):
        """Gives the seat a pointer (the virtual one); needed before any cursor command."""
        if self.pointer is None:
            self.pointer = self.spawn([wayland_helper_path("virtual_pointer")], env=self.env(), stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            line = self.pointer.stdout.readline()
            if line.strip() != b"ready":
                raise AssertionError(f"virtual_pointer: {line!r} {self.pointer.stderr.read()!r}")
        return self.pointer

    def scroll(self, source, axis, value, discrete=None):
        """A scroll of the virtual pointer (source wheel, finger or continuous; axis v or h)."""
        pointer = self.start_pointer()
        command = f"scroll {source} {axis} {value}" + ("" if discrete is None else f" {discrete}")
        pointer.stdin.write(command.encode() + b"\n")
        pointer.stdin.flush()
        answer = pointer.stdout.readline().strip()
        if answer != b"ok":
            raise AssertionError(f"virtual_pointer answered {answer!r} to {command!r}")

    def start_keyboard(self):
        """Gives the seat a keyboard before the program starts, as a desktop has one: a wtype that
        types nothing and stays until the session ends. Each key() is typed by a wtype of its
        own, whose keymap the compositor sends the program's keyboard before the key."""
        if self.keyboard is None:
            self.keyboard = self.spawn(["wtype", "-s", str(24 * 3600 * 1000)], env=self.env(),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            xh.wait_until(lambda: any(device["type"] == "keyboard" for device in
                                      json.loads(self.run(["swaymsg", "-r", "-t", "get_inputs"]))),
                          "the seat's keyboard")

    def key(self, name):
        """Presses and releases a key named by its keysym (Return, Escape, space)."""
        self.run(["wtype", "-k", name])

    def cursor(self, x, y):
        self.start_pointer()
        self.swaymsg("seat", "seat0", "cursor", "set", str(x), str(y))

    def press(self, button):
        self.swaymsg("seat", "seat0", "cursor", "press", button)

    def weston_screenshot(self):
        """The whole output, taken with weston-screenshooter (it writes a PNG into its folder)."""
        folder = tempfile.mkdtemp(dir=self.runtime)
        subprocess.run(["weston-screenshooter"], env=self.env(), cwd=folder, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=xh.DEADLINE, check=True)
        shots = glob.glob(os.path.join(folder, "*.png"))
        if len(shots) != 1:
            raise AssertionError(f"weston-screenshooter wrote {shots}")
        ppm = subprocess.run(["convert", shots[0], "ppm:-"], capture_output=True, timeout=xh.DEADLINE, check=True).stdout
        shutil.rmtree(folder)
        return xh.read_ppm(ppm)

    def screenshot(self, x, y, width, height, scale=1):
        """The output's pixels in a logical rectangle, at the output's scale."""
        data = self.run(["grim", "-t", "ppm", "-s", str(scale), "-g", f"{x},{y} {width}x{height}", "-"], binary=True)
        return xh.read_ppm(data)


def assert_not_a_wheel_step(test, session, program, scroll):
    """scroll() is taken as no wheel step: xharness's proof, with sway's wheel and its word of the
    titles."""
    xh.assert_not_a_wheel_step(test, scroll, lambda button: session.press(f"button{button}"), program.wait_title,
                               lambda: session.watch_titles(program.pid))


# WAYLAND_DEBUG stamps requests with the wall clock's microseconds in 32 bits, printed as ms.
DEBUG_CLOCK_WRAP_MS = 2 ** 32 / 1000


def debug_clock_ms():
    """Now, on the clock WAYLAND_DEBUG stamps its lines with."""
    return (time.time_ns() // 1000) % 2 ** 32 / 1000


def debug_clock_since(start_ms, stamp_ms):
    return (stamp_ms - start_ms) % DEBUG_CLOCK_WRAP_MS


def first_commit_ms(log):
    """The stamp of a client's first frame in its WAYLAND_DEBUG log: the first commit of a surface
    after a buffer was attached to it; None before that."""
    attached = set()
    for line in log.splitlines():
        match = re.match(r"\[\s*(\d+)\.(\d+)\]\s+-> wl_surface@(\d+)\.(attach\(wl_buffer|commit\(\))", line)
        if not match:
            continue
        stamp, surface, request = int(match.group(1)) + int(match.group(2)) / 1000, match.group(3), match.group(4)
        if request.startswith("attach"):
            attached.add(surface)
        elif surface in attached:
            return stamp
    return None


def maps_library(pid, name):
    """Whether the process has a shared library whose file name starts with name mapped."""
    with open(f"/proc/{pid}/maps") as maps:
        return any(os.path.basename(line.split()[-1]).startswith(name) for line in maps if "/" in line)


def views_of(node, pid):
    """Every window of the process in sway's tree."""
    found = [node] if node.get("pid") == pid else []
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found += views_of(child, pid)
    return found


def content_of(node):
    """(x, y, width, height) of a window's client area in the output's logical coordinates."""
    rect, inner = node["rect"], node["window_rect"]
    return rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"]


def find_view(node, pid):
    if node.get("pid") == pid:
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find_view(child, pid)
        if found:
            return found
    return None


# libwayland 1.23 writes "[ts] {Default Queue}  -> wl_surface#3.commit()" where 1.21 writes
# "[ts]  -> wl_surface@3.commit()": the queue's name after the stamp, "#" before an object's id.
DEBUG_QUEUE = re.compile(r"^(\[\s*\d+\.\d+\]) \{[^}\n]*\}", re.MULTILINE)
DEBUG_OBJECT_1_23 = re.compile(r"(\b[a-z][a-z0-9_]*|\[unknown\])#(\d+)")


def debug_log_as_1_21(log):
    """A WAYLAND_DEBUG log of either libwayland in 1.21's form, which the tests read."""
    return DEBUG_OBJECT_1_23.sub(r"\1@\2", DEBUG_QUEUE.sub(r"\1", log))


# What AddressSanitizer, LeakSanitizer and UBSan print when they find something (a sanitized
# build; the plain one never prints these).
SANITIZER_REPORT = re.compile(r"^==\d+==ERROR: \w+Sanitizer|^SUMMARY: \w+Sanitizer|: runtime error: ", re.MULTILINE)


class Program:
    """The running program and its window as the compositor shows it."""

    def __init__(self, session, process, started, log_path):
        self.session, self.process, self.started, self.log_path = session, process, started, log_path
        self.pid = process.pid

    def log(self):
        """Everything the program has written to stderr so far (its WAYLAND_DEBUG output among
        it, in libwayland 1.21's form), read through a descriptor of our own: the program's
        offset stays where it is."""
        with open(self.log_path, "rb") as log:
            return debug_log_as_1_21(log.read().decode(errors="replace"))

    def messages(self):
        """What the program itself (or a sanitizer) wrote to stderr: its log less WAYLAND_DEBUG's
        lines, which start with a time stamp in brackets."""
        return "\n".join(line for line in self.log().splitlines() if not re.match(r"\[\s*\d+\.\d+\]", line))

    def view(self):
        """The program's node in sway's tree, waited for until it has its size."""
        def probe():
            if self.process.poll() is not None:
                raise AssertionError(f"the program exited with {self.process.returncode} before showing a window: "
                                     f"{self.messages()}")
            node = find_view(self.session.tree(), self.pid)
            return node if node and node["window_rect"]["width"] > 0 else None
        return xh.wait_until(probe, f"a window of pid {self.pid}")

    def title(self):
        """The title as UTF-8 bytes, as the compositor holds it (empty before one is set)."""
        return (self.view()["name"] or "").encode()

    def wait_title(self, expected):
        return xh.wait_until(lambda: self.title() == expected and expected, f"the title {expected!r}")

    def content(self):
        """(x, y, width, height) of the client area in the output's logical coordinates."""
        return content_of(self.view())

    def screenshot(self, scale=1):
        self.session.cursor(0, 0)  # the software cursor, out of the picture
        return self.session.screenshot(*self.content(), scale=scale)

    def output_pixels(self, size, scale):
        """size (width, height) pixels of the output at scale from the first whole pixel of the
        client area: cut from a screenshot of the whole output, since grim's own cut of a
        rectangle that starts between two pixels filters the pixels once more."""
        self.session.cursor(0, 0)
        x, y, _, _ = self.content()
        output = xh.read_ppm(self.session.run(["grim", "-t", "ppm", "-s", str(scale), "-"], binary=True))
        return crop(output, math.ceil(x * scale), math.ceil(y * scale), *size)

    def move_client_to(self, x, y):
        """Moves the floating window so that its client area starts at (x, y), logical: sway
        places the window's frame, so the frame goes where it must for the client area."""
        asked = []

        def moved():
            left, top, _, _ = self.content()
            if (left, top) == (x, y):
                return True
            asked[:] = [asked[0] + x - left, asked[1] + y - top] if asked else [x, y]
            self.session.swaymsg(f"[pid={self.pid}]", "move", "position", str(asked[0]), str(asked[1]))
            return False
        xh.wait_until(moved, f"the client area at ({x}, {y})")

    def point_at(self, dx, dy):
        x, y, _, _ = self.content()
        self.session.cursor(x + dx, y + dy)

    def wait_exit(self, deadline=xh.DEADLINE):
        try:
            return self.process.wait(timeout=deadline)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program did not exit within {deadline:.0f} s") from None

    def end_faults(self):
        """Ends the program if it still runs (SIGTERM, answered by exit code 0); what went wrong
        with its end: another exit code after SIGTERM, and each sanitizer report in its stderr."""
        faults = []
        if self.process.poll() is None:
            try:
                os.kill(self.pid, signal.SIGTERM)
                code = self.process.wait(timeout=xh.DEADLINE)
            except subprocess.TimeoutExpired:
                os.killpg(self.pid, signal.SIGKILL)
                code = f"none: still running {xh.DEADLINE:.0f} s after SIGTERM"
            if code != 0:
                faults.append(f"pid {self.pid} answered SIGTERM with exit code {code}")
        messages = self.messages()
        if SANITIZER_REPORT.search(messages):
            faults.append(f"a sanitizer reported on pid {self.pid}:\n{messages}")
        return faults

    def peak_rss_kib(self):
        return xh.Program.peak_rss_kib(self)


def window_frames(log):
    """Every frame committed on the window's surface (the first given an xdg_surface), in order, as
    (width, height, buffer scale, the viewport's size or None), from the program's WAYLAND_DEBUG
    output (the text log)."""
    window, sizes, attached, frames = None, {}, None, []
    scale, viewport, viewports = 1, None, set()
    for line in log.splitlines():
        if match := re.search(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", line):
            window = window or match[1]
        elif match := re.search(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", line):
            sizes[match[1]] = (int(match[2]), int(match[3]))
        elif (match := re.search(r"-> wp_viewporter@\d+\.get_viewport\(new id wp_viewport@(\d+), wl_surface@(\d+)\)",
                                 line)) and match[2] == (window or match[2]):
            viewports.add(match[1])
        elif (match := re.search(r"-> wp_viewport@(\d+)\.set_destination\((-?\d+), (-?\d+)\)", line)) and \
                match[1] in viewports:
            viewport = (int(match[2]), int(match[3]))
        elif (match := re.search(r"-> wl_surface@(\d+)\.attach\(wl_buffer@(\d+),", line)) and match[1] == window:
            attached = sizes.get(match[2], (0, 0))
        elif (match := re.search(r"-> wl_surface@(\d+)\.set_buffer_scale\((\d+)\)", line)) and match[1] == window:
            scale = int(match[2])
        elif (match := re.search(r"-> wl_surface@(\d+)\.commit\(\)", line)) and match[1] == window and attached:
            frames.append((*attached, scale, viewport))
            attached = None
    return frames


def last_window_frame(log):
    """The last frame committed on the window's surface (see window_frames), or None."""
    frames = window_frames(log)
    return frames[-1] if frames else None


# How sway takes a frame at an integer output scale: the buffer's scale, and whether a viewport
# gives the buffer its logical size. sway 1.7 offers no fractional scales, so the buffer states
# its scale; sway 1.10 offers them, so every buffer goes through the viewport at buffer scale 1.
SWAY_FRAME = {
    # (sway's release, output scale): (buffer scale, through the viewport)
    ("1.7", 1): (1, False),
    ("1.7", 2): (2, False),
    ("1.10", 1): (1, True),
    ("1.10", 2): (1, True),
}


def sway_release():
    """sway's release as major.minor ("sway version 1.10.1" gives "1.10")."""
    words = subprocess.run(["sway", "--version"], capture_output=True, text=True, timeout=xh.DEADLINE,
                           check=True).stdout.split()
    return ".".join(words[-1].split(".")[:2])


def mutter_release():
    """mutter's major release ("mutter 48.7" gives "48")."""
    words = subprocess.run(["mutter", "--version"], capture_output=True, text=True, timeout=xh.DEADLINE,
                           check=True).stdout.split()
    return words[1].split(".")[0]


def wait_client_picture(program, scale=1, fits=lambda size: True, frame_log=False):
    """Until the client area, of a logical size that fits() accepts, shows the picture stretched to
    that size times scale in a screenshot at that scale; with frame_log (a program started with
    WAYLAND_DEBUG), also until its last frame is a buffer of that many pixels, at the buffer scale
    and viewport SWAY_FRAME gives (a larger buffer that the compositor shrinks can look the same).
    Returns the logical size."""
    buffer_scale, through_viewport = SWAY_FRAME[(sway_release(), scale)]

    def take():
        size = program.content()[2:]
        if not fits(size):
            return None
        image = program.screenshot(scale)
        image.client = (size[0] * scale, size[1] * scale)
        image.expected_frame = (*image.client, buffer_scale, size if through_viewport else None)
        image.frame = last_window_frame(program.log()) if frame_log else image.expected_frame
        return image

    def frame_mismatch(image):
        if image.frame != image.expected_frame:
            return (f"the last frame committed is {image.frame} (width, height, buffer scale, viewport), "
                    f"{image.expected_frame} expected")
        return None

    image = xh.wait_for_stretch(take, f"the picture drawn at scale {scale}", frame_mismatch)
    return image.client[0] // scale, image.client[1] // scale



def find_picture(image, size=xh.CLIENT_96):
    """(x, y) of a client area of size (width, height) in a screenshot: where the stretched
    picture's first row starts, else None. The row is made by the stretch's rule only to find the client
    area; what the area shows is checked against the hand-worked samples."""
    width, height = size
    first = crop(xh.decoded_picture(), 0, 0, xh.PICTURE_SIZE[0], 1)
    columns = (x * xh.PICTURE_SIZE[0] // width for x in range(width))
    row0 = b"".join(first.rgb[column * 3:][:3] for column in columns)
    for y in range(image.height - height + 1):
        at = image.row(y).find(row0)
        if at >= 0 and at % 3 == 0:
            return at // 3, y
    return None


def crop(image, x, y, width, height):
    """The rectangle of an image, as an image."""
    rows = [image.rgb[((y + r) * image.width + x) * 3:((y + r) * image.width + x + width) * 3] for r in range(height)]
    return xh.Image(width, height, b"".join(rows))


class WindowProtocol:
    """What the program's WAYLAND_DEBUG output (the text log) says of its window so far: the
    client area's surface (the one given its xdg_surface), the titles it set, in order, its last
    committed buffer's size, each subsurface's place in its parent, where the compositor last
    said the pointer was (a surface and a place in it) and how many times it spoke of the
    pointer. Object ids are taken in log order, since a destroyed object's id is given again."""

    def __init__(self, log):
        self.surface, self.titles, self.frame, self.pointer, self.pointer_events = None, [], None, None, 0
        buffers, attached, subsurfaces, self.places = {}, {}, {}, {}
        for line in log.splitlines():
            if match := re.search(r"-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", line):
                self.surface = match[1]
            elif match := re.search(r'-> xdg_toplevel@\d+\.set_title\("(.*)"\)$', line):
                self.titles.append(match[1].encode())
            elif match := re.search(r"-> wl_shm_pool@\d+\.create_buffer\(new id wl_buffer@(\d+), \d+, (\d+), (\d+),", line):
                buffers[match[1]] = (int(match[2]), int(match[3]))
            elif match := re.search(r"-> wl_surface@(\d+)\.attach\(wl_buffer@(\d+),", line):
                attached[match[1]] = buffers.get(match[2])
            elif (match := re.search(r"-> wl_surface@(\d+)\.commit\(\)", line)) and match[1] == self.surface:
                self.frame = attached.get(self.surface, self.frame)
            elif match := re.search(r"-> wl_subcompositor@\d+\.get_subsurface\(new id wl_subsurface@(\d+), "
                                    r"wl_surface@(\d+), wl_surface@(\d+)\)", line):
                subsurfaces[match[1]] = (match[2], match[3])
            elif (match := re.search(r"-> wl_subsurface@(\d+)\.set_position\((-?\d+), (-?\d+)\)", line)) and \
                    match[1] in subsurfaces:  # (a line the program's other output cut in two is lost)
                child, parent = subsurfaces[match[1]]
                self.places[child] = (parent, int(match[2]), int(match[3]))
            elif match := re.search(r" wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+), (-?[\d.]+), (-?[\d.]+)\)", line):
                self.pointer = (match[1], float(match[2]), float(match[3]))
                self.pointer_events += 1
            elif (match := re.search(r" wl_pointer@\d+\.motion\(\d+, (-?[\d.]+), (-?[\d.]+)\)", line)) and self.pointer:
                self.pointer = (self.pointer[0], float(match[1]), float(match[2]))
                self.pointer_events += 1
            elif re.search(r" wl_pointer@\d+\.leave\(", line):
                self.pointer = None
                self.pointer_events += 1

    def in_client_area(self, pointer):
        """Where a pointer (surface, x, y) is in the client area's coordinates (also over a
        subsurface of it, such as the title bar, above it), or None when it is over none of the
        window's surfaces."""
        if pointer is None:
            return None
        surface, x, y = pointer
        while surface != self.surface:
            if surface not in self.places:
                return None
            surface, dx, dy = self.places[surface]
            x, y = x + dx, y + dy
        return x, y


def picture_seen_at(monitor, run=200):
    """A point of the monitor well inside the picture, roughly: the middle of the first run of
    blue pixels that long on a row (every 50th row looked at); None without a screenshot or one."""
    for y in range(0, monitor.height if monitor else 0, 50):
        row, start = monitor.row(y), None
        for x in range(monitor.width):
            if xh.is_blue(tuple(row[x * 3:x * 3 + 3])):
                start = x if start is None else start
                if x - start + 1 == run:
                    return start + run // 2, y
            else:
                start = None
    return None


def heard_pointer(session, program, x, y):
    """Moves mutter's pointer to (x, y) and returns the next place over the window that mutter
    tells the program of, as (surface, x, y) in that surface and (x, y) in the client area."""
    if session.remote_pointer == (x, y):
        # A move to where the pointer is already brings no word: a pixel away first.
        heard_pointer(session, program, x, y - 1)
    before = WindowProtocol(program.log()).pointer_events
    session.remote_desktop(f"move {x} {y}")
    heard = xh.wait_until(lambda: (shown := WindowProtocol(program.log())).pointer_events > before and shown.pointer
                          and shown, f"mutter's word of the pointer at ({x}, {y}) over the window")
    place = heard.in_client_area(heard.pointer)
    if place is None:
        raise AssertionError(f"the pointer at ({x}, {y}) is over none of the window's surfaces: {heard.pointer}")
    return heard.pointer, place


# Longer than what is left of mutter's opening animation once a guess first lands at the centre.
SETTLED_S = 0.5


def locate_client_area(session, program, deadline=xh.DEADLINE):
    """(left, top) of the program's client area on mutter's monitor, found with the pointer:
    moved over the picture, which a screenshot shows roughly where, mutter tells the program
    where in its surfaces the pointer is, which gives where the client area's centre must be.
    For a few hundred ms after a window maps, mutter shows it scaled about its centre and the
    places it reports follow that scale, and its first word after the map can give a place
    between the old and the new one. So a guess counts only once the answers have settled: the
    pointer there heard exactly at the centre, one pixel right of it exactly one pixel right, and
    at the centre again at least SETTLED_S after the first time, with nothing else heard between;
    any other answer makes the next guess, until the deadline. The pointer is left at the centre."""
    width, height = xh.CLIENT_96
    centre = (width // 2, height // 2)
    x, y = xh.wait_until(lambda: picture_seen_at(session.cast_screenshot()), "the picture on mutter's monitor")
    end = time.monotonic() + deadline
    centred_since, place = None, None
    while time.monotonic() < end:
        _, place = heard_pointer(session, program, x, y)
        if place == centre:
            centred_since = centred_since or time.monotonic()
            if time.monotonic() - centred_since >= SETTLED_S:
                return x - centre[0], y - centre[1]
            pointer, place = heard_pointer(session, program, x + 1, y)
            if place == (centre[0] + 1, centre[1]) and pointer[0] == WindowProtocol(program.log()).surface:
                continue
            x += 1
        centred_since = None
        x, y = x - round(place[0] - centre[0]), y - round(place[1] - centre[1])
    raise AssertionError(f"the pointer's place over the client area never settled at its centre within "
                         f"{deadline:.0f} s; last heard at {place}")
