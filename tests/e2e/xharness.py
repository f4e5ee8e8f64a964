"""A private X session for the end-to-end tests: Xvfb, optionally openbox, and the program.

Everything here drives and reads the real thing through ordinary X tools (xdotool, xprop,
xwininfo, xrdb, xwd). Every wait polls with short sleeps up to a deadline, and every process
started here is ended on cleanup, also when a test fails.
"""

import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

# Generous for a loaded 2-core machine; a passing run never waits this long.
DEADLINE = 15.0
POLL = 0.01

# These tests are about X11: with a compositor named, the program would open a Wayland window.
os.environ.pop("WAYLAND_DISPLAY", None)

PROGRAM_ID = "org.wheelview.WheelView"
TITLE = "Form1"
CLIENT_96 = (948, 587)
PICTURE_SIZE = (1920, 1200)


def program_path():
    path = os.environ.get("WHEELVIEW")
    if not path:
        raise RuntimeError("set WHEELVIEW to the wheelview executable")
    return path


def helper_path(name):
    """A helper executable built next to the tests (WHEELVIEW_E2E_HELPERS is its folder)."""
    folder = os.environ.get("WHEELVIEW_E2E_HELPERS")
    if not folder:
        raise RuntimeError("set WHEELVIEW_E2E_HELPERS to the folder of the e2e helper executables")
    return os.path.join(folder, name)


def mul_div(value, numerator, denominator):
    """MulDiv as the program scales with it: the exact quotient, halves rounded away from zero."""
    product = value * numerator
    quotient, remainder = divmod(abs(product), denominator)
    if 2 * remainder >= denominator:
        quotient += 1
    return quotient if product >= 0 else -quotient


def client_size_at(dpi):
    return mul_div(CLIENT_96[0], dpi, 96), mul_div(CLIENT_96[1], dpi, 96)


def wait_until(probe, what, deadline=DEADLINE):
    """Polls probe() until it returns something truthy; fails with what and the last value otherwise."""
    end = time.monotonic() + deadline
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > end:
            raise AssertionError(f"timed out after {deadline:.0f} s waiting for {what}; last value: {last!r}")
        time.sleep(POLL)


class Geometry:
    def __init__(self, x, y, width, height, viewable):
        self.x, self.y, self.width, self.height, self.viewable = x, y, width, height, viewable

    def __repr__(self):
        return f"Geometry(x={self.x}, y={self.y}, {self.width}x{self.height}, viewable={self.viewable})"


class Image:
    """A screenshot as packed 8-bit RGB rows."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb
        self.palette = None  # an indexed window's colours (parse_xwd)

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def row(self, y):
        start = y * self.width * 3
        return self.rgb[start:start + self.width * 3]


class Palette:
    """The colours an indexed window's colormap held when xwd read it: pixel -> (r, g, b)."""

    def __init__(self, colours):
        self.colours = colours


def _channel_shift_bits(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, bin(mask).count("1")


def _to_8_bits(field, bits):
    """A channel field as 8 bits: its top 8 bits, or a narrower field in the top bits."""
    return field >> (bits - 8) if bits >= 8 else field << (8 - bits)


def parse_xwd(data):
    """Decodes xwd's output into an Image of 8-bit RGB. TrueColor channels keep their top 8 bits
    (a 5- or 6-bit field lands in the top bits, the rest 0); an indexed window's pixels are looked
    up in the colormap that xwd saved with them, whose colours are also given as image.palette."""
    fields = struct.unpack(">25I", data[:100])
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _map_entries, ncolors) = fields[:20]
    start = header_size + ncolors * 12
    pixels = data[start:start + bytes_per_line * height]
    if len(pixels) < bytes_per_line * height:
        raise ValueError("truncated xwd image")
    if bits_per_pixel not in (8, 16, 32):
        raise ValueError(f"xwd image with {bits_per_pixel} bits per pixel")
    step = bits_per_pixel // 8
    if visual_class in (4, 5):  # TrueColor, DirectColor
        image = _true_color_pixels(pixels, width, height, bytes_per_line, step, byte_order,
                                   (red_mask, green_mask, blue_mask))
        return image
    colours = {}
    for i in range(ncolors):
        pixel, red, green, blue = struct.unpack(">IHHH", data[header_size + i * 12:header_size + i * 12 + 10])
        colours[pixel] = (red >> 8, green >> 8, blue >> 8)
    if step != 1:
        raise ValueError(f"indexed xwd image with {bits_per_pixel} bits per pixel")
    tables = [bytes(colours.get(p, (0, 0, 0))[c] for p in range(256)) for c in range(3)]
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width]
        out = y * width * 3
        for channel in range(3):
            rgb[out + channel:out + width * 3:3] = row.translate(tables[channel])
    image = Image(width, height, bytes(rgb))
    image.palette = Palette(colours)
    return image


def _true_color_pixels(pixels, width, height, bytes_per_line, step, byte_order, masks):
    rgb = bytearray(width * height * 3)
    channels = [_channel_shift_bits(mask) for mask in masks]
    if step == 4 and all(bits == 8 and shift % 8 == 0 for shift, bits in channels):
        # The usual 0xFF0000/0xFF00/0xFF words: pick each channel's byte straight out of the rows.
        order = [(shift // 8) if byte_order == 0 else 3 - shift // 8 for shift, _bits in channels]
        for y in range(height):
            row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
            out = y * width * 3
            for channel, index in enumerate(order):
                rgb[out + channel:out + width * 3:3] = row[index::4]
        return Image(width, height, bytes(rgb))
    # Any other masks: each channel is the OR of what each byte of the pixel word gives it, so it
    # is built from one byte table per byte place, over the whole image at once.
    packed = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * step] for y in range(height))
    count = width * height
    for channel, (mask, (shift, bits)) in enumerate(zip(masks, channels)):
        value = 0
        for place in range(step):
            significance = 8 * (place if byte_order == 0 else step - 1 - place)
            table = bytes(_to_8_bits(((byte << significance) & mask) >> shift, bits) & 0xFF for byte in range(256))
            value |= int.from_bytes(packed[place::step].translate(table), "big")
        rgb[channel::3] = value.to_bytes(count, "big")
    return Image(width, height, bytes(rgb))


def reduced_picture(channel_bits):
    """The decoded picture with each channel cut to (red, green, blue) bits, in the top bits of
    its byte, as a TrueColor screen of those widths shows it (and parse_xwd reads it back)."""
    picture = decoded_picture()
    if all(bits >= 8 for bits in channel_bits):
        return picture
    rgb = bytearray(picture.rgb)
    for channel, bits in enumerate(channel_bits):
        keep = (0xFF << (8 - min(bits, 8))) & 0xFF
        table = bytes(v & keep for v in range(256))
        rgb[channel::3] = bytes(picture.rgb[channel::3]).translate(table)
    return Image(picture.width, picture.height, bytes(rgb))


def read_ppm(data):
    """Reads a binary PPM (P6, maxval 255) into an Image."""
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not match:
        raise ValueError("not an 8-bit P6 PPM")
    width, height = int(match.group(1)), int(match.group(2))
    rgb = data[match.end():match.end() + width * height * 3]
    if len(rgb) != width * height * 3:
        raise ValueError("truncated PPM")
    return Image(width, height, rgb)


X_ERROR_LINE = b"X protocol error"


def unexpected_x_errors(process):
    """The lines in which an ended process said it met an X protocol error outside a trap (what
    is left of its stderr when the test did not read it)."""
    if not getattr(process, "reports_x_errors", False) or process.stderr is None or process.stderr.closed:
        return []
    if process.poll() is None:
        return []
    text = process.stderr.read()
    return [line.decode(errors="replace") for line in text.splitlines() if X_ERROR_LINE in line]


class Session:
    """What every test session shares: the processes it starts, each in a process group of its
    own and all ended on close (the last started first), a private folder removed on close, and
    the tools run in the session's environment. A subclass gives env()."""

    def __init__(self, folder_prefix):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix=folder_prefix)

    def env(self, **extra):
        raise NotImplementedError

    def spawn(self, args, **popen):
        if "env" not in popen:
            popen["env"] = self.env()
        popen.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(args, start_new_session=True, **popen)
        self.processes.append(process)
        return process

    @staticmethod
    def _end(process):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=5)

    def close(self):
        # The program and tools first, the server last.
        faults = []
        for process in reversed(self.processes):
            try:
                self._end(process)
            except (ProcessLookupError, PermissionError):
                pass
            faults += unexpected_x_errors(process)
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.processes = []
        shutil.rmtree(self.folder, ignore_errors=True)
        if faults:
            raise AssertionError("the program reported X protocol errors no request expected:\n" + "\n".join(faults))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, args, check=True, binary=False):
        result = subprocess.run(args, env=self.env(), stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=DEADLINE, check=False)
        if check and result.returncode != 0:
            raise AssertionError(f"{args} failed with {result.returncode}: {result.stderr.decode(errors='replace')}")
        return result.stdout if binary else result.stdout.decode("utf-8", errors="replace")


class XSession(Session):
    """One Xvfb (and optionally openbox) with its own display number, HOME and resources."""

    def __init__(self, screen=(1920, 1080), window_manager=False, dpi=None, workarea=None, margins=None, depth=24,
                 xvfb_args=(), tcp=False):
        """window_manager: False for none, True or "openbox", or one of WINDOW_MANAGERS' names.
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
        return env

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
        wait_until(lambda: "window id #" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"),
                   f"{name} to announce itself on the root window")
        wait_until(self.workarea, f"{name} to publish _NET_WORKAREA")
        self._wait_window_manager_ready(name)

    def _wait_window_manager_ready(self, name):
        """Until the window manager takes new windows on: it announces itself before its event loop
        runs, and openbox drops a map asked for in between."""
        result = subprocess.run([helper_path("window_manager_ready")], env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=DEADLINE, check=False)
        if result.returncode != 0:
            raise AssertionError(f"{name} did not frame a new window: {result.stderr.decode(errors='replace')}")

    def launch(self, command=None, **popen):
        """Starts the program (or another command); returns a Program (window not waited for)."""
        started = time.monotonic()
        process = self.spawn(command or [program_path()], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **popen)
        process.reports_x_errors = True  # its stderr is looked through when the session closes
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


# The other window managers, each as it starts in a session of its own; xfwm4 keeps its settings
# in xfconf, which it reaches over a D-Bus session bus.
WINDOW_MANAGERS = {
    "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
    "fluxbox": ["fluxbox"],
    "icewm": ["icewm"],
}


def activity(pid):
    """(processor ticks, times scheduled in) of a process so far: utime + stime from /proc/PID/stat,
    and the run count from /proc/PID/schedstat, which a short periodic wake-up raises even when it
    costs less than a tick."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    with open(f"/proc/{pid}/schedstat") as schedstat:
        runs = int(schedstat.read().split()[2])
    return int(fields[11]) + int(fields[12]), runs


def assert_idle(test, pid, seconds):
    """Fails the test when the process runs at all in the next `seconds`: no processor time and
    no wake-up while nothing happens."""
    before = activity(pid)
    time.sleep(seconds)  # the idle period being measured
    after = activity(pid)
    ticks, runs = after[0] - before[0], after[1] - before[1]
    print(f"\nidle over {seconds:g} s: {ticks} ticks, {runs} wake-ups")
    test.assertEqual((ticks, runs), (0, 0), "the program ran while nothing happened (ticks, wake-ups)")


class TimedLaunch:
    """The program started under first_frame_timer, which forks it and prints, as soon as it
    knows, its pid, the milliseconds to its mapped window and to its first painted frame."""

    def __init__(self, session):
        self.timer = session.spawn([helper_path("first_frame_timer"), program_path()], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        line = self.timer.stdout.readline().decode()
        fields = line.split()
        if len(fields) != 3:
            raise AssertionError(f"first_frame_timer said {line!r}: {self.timer.stderr.read().decode(errors='replace')}")
        self.pid, self.map_ms, self.frame_ms = int(fields[0]), float(fields[1]), float(fields[2])
        if self.map_ms < 0:
            raise AssertionError("the window was never mapped")
        if self.frame_ms < self.map_ms:
            raise AssertionError("the picture never appeared")

    def end(self):
        """SIGTERM to the program; its exit code, which the timer passes on."""
        os.kill(self.pid, signal.SIGTERM)
        return self.timer.wait(timeout=DEADLINE)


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
        text = self.session.run(["xwininfo", "-id", str(self.window())])

        def field(name):
            return int(re.search(rf"{name}:\s+(-?\d+)", text).group(1))

        return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                        field("Height"), "IsViewable" in text)

    def wait_viewable(self):
        return wait_until(lambda: (g := self.geometry()).viewable and g, "the window to be mapped")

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
        data = self.session.run(["xwd", "-id", str(self.window()), "-silent"], binary=True)
        return parse_xwd(data)

    def click(self, button, x=100, y=100):
        self.session.run(["xdotool", "mousemove", "--window", str(self.window()), str(x), str(y),
                          "click", str(button)])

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
        with open(f"/proc/{self.pid}/status") as status:
            return int(re.search(r"VmHWM:\s+(\d+) kB", status.read()).group(1))


# -- the picture -------------------------------------------------------------------------------

_decoded = None


def decoded_picture():
    """assets/picture.jpg decoded by decode_picture, with the program's decoder settings."""
    global _decoded
    if _decoded is None:
        source = os.environ.get("WHEELVIEW_SOURCE_DIR") or os.path.join(os.path.dirname(__file__), "..", "..")
        data = subprocess.run([helper_path("decode_picture"), os.path.join(source, "assets", "picture.jpg")],
                              capture_output=True, timeout=DEADLINE, check=True).stdout
        _decoded = read_ppm(data)
        if (_decoded.width, _decoded.height) != PICTURE_SIZE:
            raise AssertionError(f"the picture is {_decoded.width}x{_decoded.height}")
    return _decoded


def picture_colours():
    picture = decoded_picture()
    rgb = picture.rgb
    return {rgb[i:i + 3] for i in range(0, len(rgb), 3)}


def stretched_row(picture, width, height, y, columns):
    """Row y of the picture stretched to width x height: client pixel (x, y) shows picture pixel
    (x * 1920 // width, y * 1200 // height)."""
    source = picture.row(y * picture.height // height)
    return b"".join(source[c:c + 3] for c in columns)


def stretch_mismatch(image, picture=None):
    """None when image is exactly the picture stretched to its size, else a description of the
    first wrong pixel and how many rows are wrong."""
    picture = picture or decoded_picture()
    width, height = image.width, image.height
    columns = [x * picture.width // width * 3 for x in range(width)]
    rows = {}
    wrong_rows = 0
    first = None
    for y in range(height):
        source_y = y * picture.height // height
        expected = rows.get(source_y)
        if expected is None:
            expected = rows[source_y] = stretched_row(picture, width, height, y, columns)
        actual = image.row(y)
        if actual != expected:
            wrong_rows += 1
            if first is None:
                x = next(i for i in range(width) if actual[i * 3:i * 3 + 3] != expected[i * 3:i * 3 + 3])
                first = (f"pixel ({x}, {y}) is {tuple(actual[x * 3:x * 3 + 3])}, picture pixel "
                         f"({x * picture.width // width}, {source_y}) is {tuple(expected[x * 3:x * 3 + 3])}")
    return None if first is None else f"{wrong_rows} of {height} rows differ; first: {first}"


def is_red(rgb):
    r, g, b = rgb
    return r > 150 and r > g + 100 and r > b + 80


def is_blue(rgb):
    r, g, b = rgb
    return b > 120 and b > r + 60 and b > g + 30


class ProgramTestCase(unittest.TestCase):
    """Tests that share one program, shown in its own X server, for the whole class."""

    @classmethod
    def setUpClass(cls):
        cls.session = XSession()
        try:
            cls.program = cls.session.launch()
            cls.window = cls.program.window()
            cls.program.wait_viewable()
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
