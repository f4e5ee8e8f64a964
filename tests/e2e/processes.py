"""The processes of the end-to-end tests: where the program and the helper executables are,
waiting for a state by polling it, a session whose processes all end with it (and whose program
must end cleanly: exit code 0 when the session ends it, no sanitizer report, no unexpected X
protocol error), the first-frame timer, and the idle counters.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

# Generous for a loaded 2-core machine; a passing run never waits this long.
DEADLINE = 15.0
POLL = 0.01


def group_running(pgid):
    """Whether a process of the group is still running (a zombie only waits for its parent)."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rpartition(")")[2].split()
            except OSError:
                continue
            if int(fields[2]) == pgid and fields[0] not in ("Z", "X"):
                return True
    return False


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


X_ERROR_LINE = b"X protocol error"


def unexpected_x_errors(process):
    """The lines in which an ended process said it met an X protocol error outside a trap (what
    is left of its stderr when the test did not read it)."""
    if process.stderr is None or process.stderr.closed or process.poll() is None:
        return []
    text = process.stderr.read()
    return [line.decode(errors="replace") for line in text.splitlines() if X_ERROR_LINE in line]


# A sanitized process of a session writes its reports (AddressSanitizer's and LeakSanitizer's,
# UndefinedBehaviorSanitizer's "runtime error") to LOG.PID in the session's folder rather than to
# stderr, so that they are read whatever the test did with stderr, also from a process that
# ended on its own. An unsanitized process ignores the options.
SANITIZER_LOG = "sanitizer-report"


def with_sanitizer_log(env, folder):
    """env with the sanitizers' reports sent to folder's SANITIZER_LOG files."""
    log = f"log_path={os.path.join(folder, SANITIZER_LOG)}"
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        env[name] = f"{env[name]}:{log}" if env.get(name) else log
    return env


def sanitizer_reports(folder):
    """What the sanitizers reported in the session's folder, one text per report file."""
    reports = []
    for name in sorted(os.listdir(folder)):
        if name.startswith(SANITIZER_LOG + "."):
            with open(os.path.join(folder, name), errors="replace") as log:
                reports.append(f"{name}:\n{log.read()}")
    return reports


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
    def _end(process, deadline=5):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(timeout=deadline)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=5)
        if getattr(process, "whole_group", False):
            # Its leader may end before the rest of the group (dbus-run-session before the window
            # manager it runs): one left running would lose the server ended next, and KWin, losing
            # it, starts itself again on whatever server takes the display number after it.
            end = time.monotonic() + deadline
            while group_running(process.pid):
                if time.monotonic() > end:
                    os.killpg(process.pid, signal.SIGKILL)
                    end = float("inf")
                time.sleep(POLL)

    def end_with_its_group(self, process):
        """The process's whole group is ended with it, not its leader alone."""
        process.whole_group = True

    def check_ending(self, process):
        """The program's way out is checked when the session closes: ended by the session, it must
        exit with 0 (a leak report makes it 1), and what it leaves on stderr must hold no
        unexpected X protocol error."""
        process.checked_at_close = True

    def close(self):
        # The program and tools first, the server last.
        faults = []
        for process in reversed(self.processes):
            checked = getattr(process, "checked_at_close", False)
            ended_here = process.poll() is None
            try:
                # A sanitized program's leak check runs on its way out: it may take a while.
                self._end(process, DEADLINE if checked else 5)
            except (ProcessLookupError, PermissionError):
                pass
            if checked:
                if ended_here and process.returncode != 0:
                    faults.append(f"{process.args[0]} exited with {process.returncode} when the session ended it")
                faults += [f"X protocol error no request expected: {line}" for line in unexpected_x_errors(process)]
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.processes = []
        faults += sanitizer_reports(self.folder)
        shutil.rmtree(self.folder, ignore_errors=True)
        if faults:
            raise AssertionError("the session's processes did not end cleanly:\n" + "\n".join(faults))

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


def assert_clean_exit(test, program):
    """The program ends (or has ended) with exit code 0; its stderr is in the failure's message
    only, so that what it holds is still looked through when the session closes."""
    code = program.wait_exit()
    if code != 0:
        if hasattr(program, "messages"):  # a program whose stderr goes to a log file of its own
            stderr = program.messages()
        else:
            stderr = program.process.stderr.read().decode(errors="replace") if program.process.stderr else ""
        test.fail(f"exit code {code}; stderr: {stderr!r}")


def activity(pid):
    """(processor ticks, times scheduled in) of a process so far: utime + stime from /proc/PID/stat,
    and the run count from /proc/PID/schedstat, which a short periodic wake-up raises even when it
    costs less than a tick."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    with open(f"/proc/{pid}/schedstat") as schedstat:
        runs = int(schedstat.read().split()[2])
    return int(fields[11]) + int(fields[12]), runs


def peak_rss_kib(pid):
    """The process's peak resident memory so far (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmHWM:\s+(\d+) kB", status.read()).group(1))


def assert_idle(test, pid, seconds):
    """Fails the test when the process runs at all in the next `seconds`: no processor time and
    no wake-up while nothing happens."""
    before = activity(pid)
    time.sleep(seconds)  # the idle period being measured
    after = activity(pid)
    ticks, runs = after[0] - before[0], after[1] - before[1]
    print(f"\nidle over {seconds:g} s: {ticks} ticks, {runs} wake-ups")
    test.assertEqual((ticks, runs), (0, 0), "the program ran while nothing happened (ticks, wake-ups)")


def first_frame_figures(line):
    """first_frame_timer's line, "PID MAPPED_MS FIRST_FRAME_MS" (bytes), as (pid, ms to the mapped
    window, ms to the first frame), a time None when that never happened (the timer prints -1);
    None for any other line (the timer failed before it started the program)."""
    fields = line.split()
    if len(fields) != 3:
        return None
    mapped, painted = float(fields[1]), float(fields[2])
    return int(fields[0]), None if mapped < 0 else mapped, None if painted < 0 else painted


class TimedLaunch:
    """The program started under first_frame_timer, which forks it and prints, as soon as it
    knows, its pid, the milliseconds to its mapped window and to its first painted frame."""

    def __init__(self, session):
        self.timer = session.spawn([helper_path("first_frame_timer"), program_path()], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        line = self.timer.stdout.readline()
        figures = first_frame_figures(line)
        if figures is None:
            raise AssertionError(f"first_frame_timer said {line!r}: {self.timer.stderr.read().decode(errors='replace')}")
        self.pid, self.map_ms, self.frame_ms = figures
        if self.map_ms is None:
            raise AssertionError("the window was never mapped")
        if self.frame_ms is None:
            raise AssertionError("the picture never appeared")

    def end(self):
        """SIGTERM to the program; its exit code, which the timer passes on."""
        os.kill(self.pid, signal.SIGTERM)
        return self.timer.wait(timeout=DEADLINE)




class SharedProgramTestCase(unittest.TestCase):
    """Tests that share one session and one program for the whole class. A subclass gives
    open_session() and start_program(session), which returns the program once it shows; the
    session is closed after the last test, or at once when the start fails."""

    @classmethod
    def open_session(cls):
        raise NotImplementedError

    @classmethod
    def start_program(cls, session):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.session = cls.open_session()
        try:
            cls.program = cls.start_program(cls.session)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()


def next_line(stream, what, deadline=DEADLINE):
    """The next line a helper prints on an unbuffered pipe (Popen's bufsize=0), waited for up to
    the deadline; fails when the helper ends first."""
    end = time.monotonic() + deadline
    line = b""
    while not line.endswith(b"\n"):
        remaining = end - time.monotonic()
        if remaining <= 0 or not select.select([stream], [], [], remaining)[0]:
            raise AssertionError(f"timed out after {deadline:.0f} s waiting for {what}; so far {line!r}")
        byte = stream.read(1)
        if not byte:
            raise AssertionError(f"the helper ended before {what}; so far {line!r}")
        line += byte
    return line.decode(errors="replace").rstrip("\n")
