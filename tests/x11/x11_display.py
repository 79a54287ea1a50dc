"""A private X display for tests, as on a desktop: Xvfb on a free display
number, 1024 x 768 at 24 bits, with openbox managing its windows. The real-X
window tests (through run_under_openbox.py) and the end-to-end runs (through
their pytest fixtures) both start their display here.

Standard library only. Every wait polls with a deadline. Every process started
here dies with the process that started it, also when that one is killed:
CTest kills a test past its timeout with SIGKILL, which no cleanup code sees."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import time
from pathlib import Path

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


class StepFailed(Exception):
    """A step of a test run could not be done; the message says why."""


def wait_for(what, probe, timeout, interval=0.05, watch=None):
    """Polls probe() until it gives something true and returns that. Fails at
    once if the process watch ends meanwhile."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if watch is not None and watch.poll() is not None:
            raise StepFailed(f"the program ended with status {watch.returncode} while waiting for {what}")
        if time.monotonic() >= deadline:
            raise StepFailed(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def dying_with_this_process(death_signal=signal.SIGTERM):
    """A preexec_fn: the child gets death_signal when this process ends."""
    parent = os.getpid()

    def arrange():
        _libc.prctl(_PR_SET_PDEATHSIG, death_signal)
        if os.getppid() != parent:  # the parent died before prctl
            os._exit(1)

    return arrange


def start_process(argv, log, env, pass_fds=(), death_signal=signal.SIGTERM):
    """Starts argv in a process group of its own, its output going to the file
    log; it gets death_signal when this process ends."""
    with open(log, "wb") as output:
        return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                pass_fds=pass_fds, start_new_session=True,
                                preexec_fn=dying_with_this_process(death_signal))


def stop_process(process):
    """Ends the process's group: SIGTERM (and SIGCONT, for a stopped one),
    SIGKILL after 5 s."""
    if process.poll() is not None:
        return
    for terminate in (signal.SIGTERM, signal.SIGCONT):
        try:
            os.killpg(process.pid, terminate)
        except ProcessLookupError:
            return
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def log_tail(path, lines=15):
    """The last lines of a log file, or "" when there is none."""
    path = Path(path)
    if not path.exists():
        return ""
    return "\n".join(path.read_text(errors="replace").splitlines()[-lines:])


class Display:
    """Xvfb at dpi, with the X resources given (such as {"Xft.dpi": 120}), and
    openbox once start_window_manager() is called. Their output goes to
    Xvfb.log and openbox.log in folder; env is the environment for the
    programs on the display (DISPLAY set, XAUTHORITY dropped)."""

    def __init__(self, folder, env, dpi=96, resources=None):
        self.folder = Path(folder)
        self.dpi = dpi
        self.resources = dict(resources or {})
        self.env = {k: v for k, v in env.items() if k not in ("DISPLAY", "XAUTHORITY")}
        self.name = None
        self.xvfb = None
        self.window_manager = None

    def missing_tools(self):
        """The tools this display needs that are not installed."""
        tools = ["Xvfb", "openbox", "xprop"] + (["xrdb"] if self.resources else [])
        return [tool for tool in tools if shutil.which(tool, path=self.env.get("PATH")) is None]

    def logs(self):
        return [self.folder / "Xvfb.log", self.folder / "openbox.log"]

    def running(self):
        return self.xvfb is not None and self.xvfb.poll() is None

    def start(self):
        """Starts Xvfb on the first free display number and sets the X
        resources."""
        read_end, write_end = os.pipe()
        try:
            self.xvfb = start_process(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                       f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-dpi", str(self.dpi),
                                       "-nolisten", "tcp", "-noreset"],
                                      self.folder / "Xvfb.log", self.env, pass_fds=(write_end,))
        finally:
            os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.name = f":{number}"
        self.env["DISPLAY"] = self.name
        if self.resources:
            lines = "".join(f"{name}: {value}\n" for name, value in self.resources.items())
            done = subprocess.run(["xrdb", "-nocpp", "-merge"], input=lines, env=self.env, capture_output=True,
                                  text=True, timeout=20)
            if done.returncode != 0:
                raise StepFailed(f"xrdb could not set {lines.strip()!r}: {done.stderr.strip()}")
        return self

    def _read_display_number(self, read_end):
        # Xvfb writes the number once it takes connections.
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or self.xvfb.poll() is not None:
                raise StepFailed("Xvfb did not report a display number:\n" + log_tail(self.folder / "Xvfb.log"))
            if select.select([read_end], [], [], min(remaining, 0.2))[0]:
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise StepFailed("Xvfb closed the display pipe:\n" + log_tail(self.folder / "Xvfb.log"))
                number += chunk
        return int(number)

    def start_window_manager(self):
        """Starts openbox and waits until it manages the screen: until then,
        windows get no frame."""
        self.window_manager = start_process(["openbox", "--sm-disable"], self.folder / "openbox.log", self.env)

        def managed():
            if self.window_manager.poll() is not None:
                raise StepFailed(f"openbox ended with status {self.window_manager.returncode}:\n"
                                 + log_tail(self.folder / "openbox.log"))
            done = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                                  text=True, timeout=20)
            return "window id" in done.stdout

        wait_for("openbox to manage the screen", managed, 20)

    def stop(self):
        for process in (self.window_manager, self.xvfb):
            if process is not None:
                stop_process(process)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()
