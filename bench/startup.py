#!/usr/bin/env python3
"""How long the program takes to put its splash window on the screen, and how
much memory it needs for that, beside a minimal Qt program that shows the same
picture in a window without a frame (bench/startup_baseline.cpp).

Run from the source folder after building:

    python3 bench/startup.py [--build build] [--runs 21]

On a machine that is busy with other work, the figures scatter widely; run it
as root under "nice -n -15" so that the other work disturbs them less.

It starts its own Xvfb (1024x768, 96 DPI, a free display number) with no
window manager, so that a window is mapped as soon as the program asks, and
gives the programs none of the caller's display, D-Bus session or Qt
settings (with no session bus, Qt's accessibility support first tries to
start one, as in CI; on a desktop that wait is shorter). Each
run starts the program and times it until the X server reports a 536 x 284
window of it mapped; this script listens on the display for that event, so
the figure costs no polling. The peak memory is VmHWM from /proc/<pid>/status
a moment later; then the program is killed. The two programs take turns,
after one run each that is not counted, and the medians are printed with
their ratios. It is a benchmark: it fails on no figure.
"""

import argparse
import os
import select
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SPLASH_SIZE = (536, 284)
CREATE_NOTIFY, DESTROY_NOTIFY, MAP_NOTIFY, CONFIGURE_NOTIFY = 16, 17, 19, 22
GENERIC_EVENT = 35
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class Display:
    """A bare X11 connection that reports the top-level windows that are
    created, resized, mapped and destroyed (no Xlib needed)."""

    def __init__(self, number):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(f"/tmp/.X11-unix/X{number}")
        self.socket.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        status, _, _, _, length = struct.unpack("<BBHHH", self._read(8))
        setup = self._read(length * 4)
        if status != 1:
            raise RuntimeError(f"the X server refused the connection: {setup!r}")
        vendor_length = struct.unpack_from("<H", setup, 16)[0]
        format_count = setup[21]
        screen = 32 + (vendor_length + 3) // 4 * 4 + 8 * format_count
        root = struct.unpack_from("<I", setup, screen)[0]
        # ChangeWindowAttributes of the root window: its event mask.
        self.socket.sendall(struct.pack("<BxHIII", 2, 4, root, 0x800, SUBSTRUCTURE_NOTIFY_MASK))
        self.sizes = {}

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.socket.recv(count - len(data))
            if not chunk:
                raise RuntimeError("the X server closed the connection")
            data += chunk
        return data

    def next_map(self, deadline):
        """The size of the next top-level window mapped, or None when the
        deadline (time.monotonic()) passes first."""
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self.socket], [], [], remaining)[0]:
                return None
            mapped = self._handle(self._read(32))
            if mapped is not None:
                return mapped

    def drain(self):
        """Takes in what earlier runs left on the connection."""
        while select.select([self.socket], [], [], 0)[0]:
            self._handle(self._read(32))

    def _handle(self, event):
        """Keeps the sizes of the top-level windows up to date. For a map it
        gives the size of the window mapped ((0, 0) if unknown), else None."""
        code = event[0] & 0x7F
        if code == 0:
            raise RuntimeError(f"X error {event[1]}")
        if code == GENERIC_EVENT:
            self._read(struct.unpack_from("<I", event, 4)[0] * 4)
        elif code == CREATE_NOTIFY:
            window, _, _, width, height = struct.unpack_from("<IhhHH", event, 8)
            self.sizes[window] = (width, height)
        elif code == CONFIGURE_NOTIFY:
            window, _, _, _, width, height = struct.unpack_from("<IIhhHH", event, 8)
            self.sizes[window] = (width, height)
        elif code == DESTROY_NOTIFY:
            self.sizes.pop(struct.unpack_from("<I", event, 8)[0], None)
        elif code == MAP_NOTIFY:
            return self.sizes.get(struct.unpack_from("<I", event, 8)[0], (0, 0))
        return None

    def close(self):
        self.socket.close()


def start_xvfb(env):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-dpi", "96",
                             "-nolisten", "tcp", "-noreset"], env=env, pass_fds=(write_end,),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        if not select.select([read_end], [], [], 20)[0]:
            xvfb.kill()
            sys.exit("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, int(number)


def start_session_bus(env):
    """A private D-Bus session bus, as every desktop session has one; the
    programs' accessibility support connects to it at their first label."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        bus.kill()
        sys.exit("dbus-daemon did not start")
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    return bus


def peak_memory_kib(pid):
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def measure(display, program, env, settle):
    """Milliseconds from the start of the process to its splash window's
    mapping, and its peak memory in KiB a moment later."""
    display.drain()
    started = time.monotonic()
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        deadline = started + 20
        while True:
            if display.next_map(min(deadline, time.monotonic() + 0.1)) == SPLASH_SIZE:
                mapped = time.monotonic()
                break
            if time.monotonic() >= deadline or process.poll() is not None:
                sys.exit(f"{program} showed no {SPLASH_SIZE[0]} x {SPLASH_SIZE[1]} window")
        # The first paint of the picture comes just after the mapping.
        time.sleep(settle)
        memory = peak_memory_kib(process.pid)
    finally:
        process.kill()
        process.wait()
    return (mapped - started) * 1000.0, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=21, help="counted runs of each program (default: 21)")
    parser.add_argument("--no-session-bus", action="store_true",
                        help="give the programs no D-Bus session bus, as in CI (default: a private one, as on a desktop)")
    parser.add_argument("--settle", type=float, default=0.3,
                        help="seconds between the mapping and reading the peak memory (default: 0.3)")
    arguments = parser.parse_args()
    build = Path(arguments.build)
    programs = {"kestrane": build / "src" / "shell" / "kestrane", "minimal": build / "bench" / "startup_baseline"}
    for path in programs.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is not built")

    with tempfile.TemporaryDirectory(prefix="kestrane-startup-") as temp:
        ignored = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")
        env = {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k not in ignored}
        for folder in ("runtime", "config", "cache", "data"):
            (Path(temp) / folder).mkdir(mode=0o700)
        env.update({"XDG_RUNTIME_DIR": f"{temp}/runtime", "XDG_CONFIG_HOME": f"{temp}/config",
                    "XDG_CACHE_HOME": f"{temp}/cache", "XDG_DATA_HOME": f"{temp}/data",
                    "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "QT_QPA_PLATFORM": "xcb"})
        xvfb, number = start_xvfb(env)
        bus = None
        if not arguments.no_session_bus:
            bus = start_session_bus(env)
        try:
            env["DISPLAY"] = f":{number}"
            display = Display(number)
            times = {name: [] for name in programs}
            memory = {name: [] for name in programs}
            for run in range(arguments.runs + 1):
                for name, path in programs.items():
                    elapsed, peak = measure(display, str(path), env, arguments.settle)
                    if run > 0:
                        times[name].append(elapsed)
                        memory[name].append(peak)
            display.close()
        finally:
            for server in (bus, xvfb):
                if server is not None:
                    server.send_signal(signal.SIGTERM)
                    server.wait()

    bus = "no session bus" if arguments.no_session_bus else "a private session bus"
    print(f"Xvfb 1024x768 at 96 DPI, no window manager, {bus}; {arguments.runs} runs each, medians")
    for name in programs:
        print(f"  {name:9} {statistics.median(times[name]):6.1f} ms to the splash window "
              f"(fastest {min(times[name]):.1f}, slowest {max(times[name]):.1f}), "
              f"peak memory {statistics.median(memory[name]) / 1024:.1f} MiB")
    time_ratio = statistics.median(times["kestrane"]) / statistics.median(times["minimal"])
    memory_ratio = statistics.median(memory["kestrane"]) / statistics.median(memory["minimal"])
    print(f"  kestrane / minimal: time {time_ratio:.2f}x, memory {memory_ratio:.2f}x")


if __name__ == "__main__":
    main()
