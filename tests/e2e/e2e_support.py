"""What the end-to-end runs share: a run with its steps, processes and failure
report, screenshots, xdotool, the program's windows driven as a student would
(up to a profile submitted), its windows read back from the accessibility
tree, a private CUPS server with a cups-pdf queue, and reading back what was
printed. The display comes from x11_display; conftest.py makes fixtures of all
this.

Every wait polls with a deadline. Every process started here is stopped when
the run ends, also on failure, and dies with the test if the test is killed."""

import collections
import html
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import dbus

from x11_display import SCREEN_HEIGHT, SCREEN_WIDTH, StepFailed, log_tail, start_process, stop_process, wait_for

TWIPS_PER_PIXEL = 15


class Run:
    """One test run: its temp folder, its environment, its processes, its
    screenshots and the step it is at, for the failure report."""

    def __init__(self, name, screenshot_folder):
        self.name = name
        self.step = "setting up"
        # Under /tmp: Debian's AppArmor profile for cupsd lets it use files
        # there, not in an arbitrary TMPDIR.
        self.temp = Path(tempfile.mkdtemp(prefix=f"kestrane-e2e-{name}-", dir="/tmp"))
        # CUPS filters run as lp and must reach the spool below.
        self.temp.chmod(0o755)
        self.processes = []
        self.program = None
        self.display = None
        self.cleanups = []
        self.reporters = []
        self.started = time.monotonic()
        # Nothing of the caller's display, print server or Qt settings.
        ignored = ("DISPLAY", "XAUTHORITY", "CUPS_SERVER", "CUPS_USER", "PRINTER", "LPDEST")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("QT_") and k not in ignored}
        for folder in ("runtime", "config", "cache", "data"):
            (self.temp / folder).mkdir(mode=0o700)
        self.env.update({
            "XDG_RUNTIME_DIR": str(self.temp / "runtime"),
            "XDG_CONFIG_HOME": str(self.temp / "config"),
            "XDG_CACHE_HOME": str(self.temp / "cache"),
            "XDG_DATA_HOME": str(self.temp / "data"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        })
        self.screenshots = Screenshots(screenshot_folder, name, self.env)

    def elapsed(self):
        return time.monotonic() - self.started

    def begin(self, step):
        self.step = step
        print(f"[{self.elapsed():6.2f} s] {step}", flush=True)

    def start(self, label, argv, env=None, death_signal=signal.SIGTERM):
        """Starts a process whose output goes to label.log in the temp folder,
        which the failure report shows."""
        process = start_process(argv, self.temp / f"{label}.log", env or self.env, death_signal=death_signal)
        self.processes.append(process)
        return process

    def command(self, argv, input=None, check=True, timeout=30):
        done = subprocess.run(argv, env=self.env, input=input, capture_output=True, text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise StepFailed(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def finish(self):
        for process in reversed(self.processes):
            stop_process(process)
        for cleanup in reversed(self.cleanups):
            try:
                cleanup()
            except OSError as error:
                print(f"cleanup: {error}", file=sys.stderr)
        shutil.rmtree(self.temp, ignore_errors=True)

    def failure_report(self):
        """What was on the screen, in the logs and in the print queue when the
        step failed."""
        lines = [f"FAILED at step: {self.step}", f"Last screenshot: {self.screenshots.last or '(none taken)'}"]
        if self.display is not None and self.display.running():
            try:
                lines.append("Windows on the screen:")
                lines += ["  " + line for line in describe_windows(self)]
                lines.append(f"Screenshot of the failure: {self.screenshots.take('failure')}")
            except Exception as report_error:  # the report must not hide the failure
                lines.append(f"  (could not read the screen: {report_error})")
        for reporter in self.reporters:
            try:
                lines.append(reporter())
            except Exception as report_error:
                lines.append(f"  (report failed: {report_error})")
        for log in sorted(self.temp.glob("*.log")):
            tail = log_tail(log)
            if tail:
                lines.append(f"--- {log.stem} output (last lines) ---\n{tail}")
        return "\n".join(lines)


class Screenshots:
    """Pictures of the whole screen, numbered in the order taken, in folder
    under the run's name; what an earlier run of that name left there goes
    first."""

    def __init__(self, folder, name, env):
        self.folder = Path(folder)
        self.name = name
        self.env = env
        self.folder.mkdir(parents=True, exist_ok=True)
        for old in self.folder.glob(f"{name}-*"):
            old.unlink()
        self.last = None
        self.count = 0

    def take(self, what):
        self.count += 1
        path = self.folder / f"{self.name}-{self.count:02d}-{what}.png"
        done = subprocess.run(["import", "-window", "root", str(path)], env=self.env, capture_output=True, text=True,
                              timeout=30)
        if done.returncode != 0:
            raise StepFailed(f"import could not take a screenshot ({done.returncode}): {done.stderr.strip()}")
        self.last = path
        return path

    def keep_text(self, what, text):
        """Keeps a text beside the screenshots, such as a printout."""
        (self.folder / f"{self.name}-{what}.txt").write_text(text)


# ---------------------------------------------------------------- the display

def find_windows(run, name=None, pid=None, visible=True):
    """Window ids that match every criterion given (name is a regular
    expression, matched without regard to case)."""
    argv = ["xdotool", "search", "--all"]
    if visible:
        argv.append("--onlyvisible")
    if pid is not None:
        argv += ["--pid", str(pid)]
    argv += ["--name", name if name is not None else ""]
    done = subprocess.run(argv, env=run.env, capture_output=True, text=True, timeout=20)
    return [int(line) for line in done.stdout.split()]


def find_window_named(run, title, pid):
    """The program's visible windows whose title is exactly title."""
    pattern = "^" + re.sub(r"([.\[\](){}*+?|^$\\])", r"\\\1", title) + "$"
    return [w for w in find_windows(run, pattern, pid) if window_name(run, w) == title]


def window_name(run, window):
    done = subprocess.run(["xdotool", "getwindowname", str(window)], env=run.env, capture_output=True, text=True,
                          timeout=20)
    return done.stdout.rstrip("\n") if done.returncode == 0 else None


Geometry = collections.namedtuple("Geometry", "x y width height frame_left frame_right frame_top frame_bottom")


def geometry(run, window):
    """The window's place on the screen and its size, and the frame that the
    window manager draws around it."""
    info = run.command(["xwininfo", "-id", str(window)])
    values = {}
    for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"), ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                         ("width", r"Width:\s+(\d+)"), ("height", r"Height:\s+(\d+)")):
        match = re.search(pattern, info)
        if not match:
            raise StepFailed(f"xwininfo gave no {key} for window {window}")
        values[key] = int(match[1])
    extents = run.command(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
    match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
    frame = [int(v) for v in match.groups()] if match else [0, 0, 0, 0]
    return Geometry(values["x"], values["y"], values["width"], values["height"], *frame)


def check_buttons(run, what, window, minimize, taskbar):
    """The window asks for a minimize button only when minimize is true and
    never for a maximize button (in its Motif hints: openbox offers
    minimizing whatever a window asks), cannot be maximized or resized, and
    has a taskbar entry only when taskbar is true."""
    hints = run.command(["xprop", "-id", str(window), "_MOTIF_WM_HINTS"], check=False)
    actions = run.command(["xprop", "-id", str(window), "_NET_WM_ALLOWED_ACTIONS"], check=False)
    states = run.command(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)
    faults = []
    fields = [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", hints)]
    if len(fields) < 3:
        faults.append("no Motif hints")
    else:
        flags, functions, decorations = fields[:3]
        has_functions, has_decorations = flags & 1, flags & 2
        all_functions, all_decorations = functions & 1, decorations & 1

        def asked(function_bit, decoration_bit):
            by_functions = not has_functions or bool(functions & function_bit) != bool(all_functions)
            by_decorations = not has_decorations or bool(decorations & decoration_bit) != bool(all_decorations)
            return by_functions and by_decorations

        if asked(0x08, 0x20) != minimize:
            faults.append("asks for a minimize button" if not minimize else "asks for no minimize button")
        if asked(0x10, 0x40):
            faults.append("asks for a maximize button")
    faults += [f"allows {action}" for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE")
               if f"_NET_WM_ACTION_{action}" in actions]
    if ("_NET_WM_STATE_SKIP_TASKBAR" not in states) != taskbar:
        faults.append("has a taskbar entry" if not taskbar else "has no taskbar entry")
    if faults:
        raise StepFailed(f"{what}: {', '.join(faults)} ({hints.strip()}; {actions.strip()}; {states.strip()})")


def try_geometry(run, window):
    """As geometry(), or None for a window that has gone meanwhile."""
    try:
        return geometry(run, window)
    except StepFailed:
        return None


def describe_windows(run):
    """The visible windows of the program, and any other window with a name
    (the window manager's own frames have none)."""
    program = set(find_windows(run, pid=run.program.pid)) if run.program else set()
    lines = []
    for window in find_windows(run):
        name = window_name(run, window)
        if window not in program and not name:
            continue
        g = try_geometry(run, window)
        if g is None:
            continue
        owner = "program" if window in program else "other"
        lines.append(f"{window} ({owner}): {name!r} at {g.x},{g.y} size {g.width}x{g.height}, "
                     f"frame left {g.frame_left} right {g.frame_right} top {g.frame_top} bottom {g.frame_bottom}")
    return lines or ["(no visible window)"]


def check_centred(what, g, width, height, offset_twips, outer_height_above=0, twips_per_pixel=TWIPS_PER_PIXEL,
                  size_within=0, place_within=2):
    """The window's client size is width x height pixels (height measured from
    outer_height_above pixels below the top of the X window, for a menu bar),
    within size_within pixels, and its outer frame sits centred across the
    screen and offset_twips below the screen's vertical centre, within
    place_within pixels."""
    client_height = g.height - outer_height_above
    if abs(g.width - width) > size_within or abs(client_height - height) > size_within:
        raise StepFailed(f"{what}: client area {g.width}x{client_height}, expected {width}x{height}"
                         + (f" (within {size_within} px)" if size_within else ""))
    outer_left = g.x - g.frame_left
    outer_top = g.y - g.frame_top
    outer_width = g.width + g.frame_left + g.frame_right
    outer_height = g.height + g.frame_top + g.frame_bottom
    left = (SCREEN_WIDTH - outer_width) / 2
    top = (SCREEN_HEIGHT - outer_height) / 2 + offset_twips / twips_per_pixel
    if abs(outer_left - left) > place_within or abs(outer_top - top) > place_within:
        raise StepFailed(f"{what}: outer frame {outer_width}x{outer_height} at {outer_left},{outer_top}, "
                         f"expected at {left:.2f},{top:.2f} (within {place_within} px)")


def activate(run, window):
    run.command(["xdotool", "windowactivate", "--sync", str(window)])


def click_at(run, x, y):
    run.command(["xdotool", "mousemove", "--sync", str(round(x)), str(round(y)), "click", "1"])


def colour_image(run, x, y, width, height):
    """The screen's pixels in a rectangle, as rows of bytes, three to a pixel
    (red, green, blue)."""
    return colour_rows(run, ["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage"])


def colour_rows(run, argv):
    """The picture that the ImageMagick command argv gives, once its output is
    added, as rows of bytes, three to a pixel (red, green, blue)."""
    done = subprocess.run([*argv, "-depth", "8", "ppm:-"], env=run.env, capture_output=True, timeout=30)
    # The pixels follow one blank after the header; they may start with a
    # byte that reads as a blank.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", done.stdout)
    if done.returncode != 0 or not header:
        raise StepFailed(f"{' '.join(argv)} gave no picture ({done.returncode}): {done.stderr.decode().strip()}")
    width, height = int(header[1]), int(header[2])
    pixels = done.stdout[header.end():]
    if len(pixels) != width * height * 3:
        raise StepFailed(f"{' '.join(argv)} gave {len(pixels)} bytes for {width} x {height} pixels")
    return [pixels[row * width * 3:(row + 1) * width * 3] for row in range(height)]


def grey_image(run, x, y, width, height):
    """The screen's pixels in a rectangle, as rows of grey levels."""
    data = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                           "-colorspace", "gray", "-depth", "8", "pgm:-"],
                          env=run.env, capture_output=True, timeout=30, check=True).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P5":
        raise StepFailed("import did not give a PGM image")
    w, h = int(fields[1]), int(fields[2])
    pixels = fields[4]
    return [pixels[row * w:(row + 1) * w] for row in range(h)]


# ---------------------------------------------------------------- the program

# Typed in the tab order, from the class rank box on; the extracurricular
# rank stays empty so that the program tells the student about it.
PROFILE = [("Text1", "10"), ("Text2", "300"), ("Text21", "3.8"), ("Text4", "700"), ("Text5", "680"),
           ("Text6", "700"), ("Text7", "690"), ("Text8", "680")]
NOTICE_TITLE = "You omitted your extracurricular rank"

# Where the main window's four rules lie below the top of its client area, in
# twips.
RULE_TWIPS = (960, 1560, 2332, 2910)

FILE_MENU, HELP_MENU = 0, 1
FILE_ITEMS, HELP_ITEMS = 3, 7


def find_rules(rows, twips_per_pixel=TWIPS_PER_PIXEL, within=0):
    """The height of the main window's menu bar, from where the four rules of
    the window lie in its picture (each on a whole pixel next to its place,
    or up to within pixels further; the height where they lie closest), the
    picture's background grey and how many rows thick each rule is drawn; or
    the rows where full-width lines start, when the rules are not all there."""
    counts = {}
    for row in rows:
        for value in row:
            counts[value] = counts.get(value, 0) + 1
    background = max(counts, key=counts.get)
    rule_rows = set()
    for index, row in enumerate(rows):
        middle = row[16:len(row) - 16]
        most = max(set(middle), key=middle.count)
        if most != background and middle.count(most) >= 0.9 * len(middle):
            rule_rows.add(index)
    starts = sorted(r for r in rule_rows if r - 1 not in rule_rows)

    def farthest(top):
        """How far from its place the rule farthest from it lies."""
        return max(min(abs(top + twips / twips_per_pixel - start) for start in starts) for twips in RULE_TWIPS)

    def thickness(start):
        rows_down = start
        while rows_down + 1 in rule_rows:
            rows_down += 1
        return rows_down - start + 1

    if starts:
        top = min(range(0, 80), key=farthest)
        if farthest(top) < 1 + within:
            nearest = [min(starts, key=lambda start: abs(top + twips / twips_per_pixel - start)) for twips in RULE_TWIPS]
            return top, background, [thickness(start) for start in nearest]
    return starts


def menu_titles(rows, menu_bar_height, background):
    """The horizontal middles of the titles on the menu bar, left to right."""
    dark_columns = [column for column in range(len(rows[0]))
                    if any(rows[r][column] < background - 80 for r in range(2, menu_bar_height - 2))]
    groups = []
    for column in dark_columns:
        if groups and column - groups[-1][-1] <= 6:
            groups[-1].append(column)
        else:
            groups.append([column])
    return [(group[0] + group[-1]) / 2 for group in groups]


class Session:
    """The program's process and its windows: finding them, waiting for them,
    and the main window's menus and profile, on a display where a pixel is
    twips_per_pixel twips."""

    def __init__(self, run, program, screenshots, twips_per_pixel=TWIPS_PER_PIXEL):
        self.run = run
        self.program = program
        self.screenshots = screenshots
        self.twips_per_pixel = twips_per_pixel
        self.main_window = None

    def wait(self, what, probe, timeout, interval=0.05):
        """Waits while the program runs; its end fails the step at once."""
        return wait_for(what, probe, timeout, interval, watch=self.program)

    def windows(self):
        return find_windows(self.run, pid=self.program.pid)

    def named(self, title):
        return find_window_named(self.run, title, self.program.pid)

    def wait_named(self, title, timeout=10):
        return self.wait(f"the window {title!r}", lambda: self.named(title), timeout)[0]

    def wait_gone(self, window, what, timeout=10):
        self.wait(f"{what} to close", lambda: window not in self.windows(), timeout)

    def keys(self, *keys):
        self.run.command(["xdotool", "key", *keys])

    def submit_profile(self):
        """Types PROFILE into the main window through the tab order, presses
        "Submit Form" and answers the extracurricular notice."""
        self.run.begin("typing the profile through the tab order")
        activate(self.run, self.main_window)
        for _, value in PROFILE:
            self.run.command(["xdotool", "type", "--delay", "25", value])
            self.keys("Tab")
        self.keys("Tab")  # the extracurricular rank stays empty; on to "Submit Form"
        self.screenshots.take("profile")

        self.run.begin("pressing Submit Form")
        self.keys("space")
        notice = self.wait_named(NOTICE_TITLE)
        self.screenshots.take("extracurricular-notice")
        activate(self.run, notice)
        self.keys("Return")
        self.wait_gone(notice, "the notice")
        self.screenshots.take("results")

    def measure_main_window(self, window, size_within=0, place_within=2):
        """Places the main window and finds its menu bar and menu titles. Its
        client area and its rules may be size_within pixels off, its place
        place_within pixels; each rule is one pixel thick."""
        self.main_window = window
        self.g = geometry(self.run, window)
        seen = {}

        def rules():
            seen["rows"] = grey_image(self.run, self.g.x, self.g.y, self.g.width, self.g.height)
            seen["rules"] = find_rules(seen["rows"], self.twips_per_pixel, size_within)
            return isinstance(seen["rules"], tuple)

        try:
            self.wait("the main window's four rules to show", rules, 5, interval=0.2)
        except StepFailed:
            raise StepFailed(f"the main window's four rules are not where they belong; full-width lines start at "
                             f"rows {seen['rules']} of the window") from None
        rows = seen["rows"]
        self.menu_bar_height, background, thicknesses = seen["rules"]
        if thicknesses != [1] * len(RULE_TWIPS):
            raise StepFailed(f"the main window's rules are {thicknesses} pixels thick, not one each")
        check_centred("main window", self.g, round(9450 / self.twips_per_pixel), round(6375 / self.twips_per_pixel),
                      -200, outer_height_above=self.menu_bar_height, twips_per_pixel=self.twips_per_pixel,
                      size_within=size_within, place_within=place_within)
        self.titles = menu_titles(rows, self.menu_bar_height, background)
        if len(self.titles) != 2:
            raise StepFailed(f"expected two menu titles on the menu bar, found text at x = {self.titles}")

    def client_pixels(self):
        """The main window's client area as shown with the window in front and
        the mouse away from it, once two pictures in a row agree."""
        activate(self.run, self.main_window)
        self.run.command(["xdotool", "mousemove", "--sync", "0", "0"])
        pictures = []

        def settled():
            pictures.append(grey_image(self.run, self.g.x, self.g.y + self.menu_bar_height, self.g.width,
                                       self.g.height - self.menu_bar_height))
            return len(pictures) > 1 and pictures[-1] == pictures[-2]

        self.wait("the main window to stop changing", settled, 5, interval=0.1)
        return pictures[-1]

    def choose(self, menu, item, items, screenshot=None):
        """Clicks a title on the menu bar, then the item (counted from 0 of
        items, all of one height) in the menu that opens."""
        before = set(self.windows())
        activate(self.run, self.main_window)
        click_at(self.run, self.g.x + self.titles[menu], self.g.y + self.menu_bar_height / 2)
        popup = self.wait("the menu to open", lambda: [w for w in self.windows() if w not in before], 10)[0]
        p = geometry(self.run, popup)
        if screenshot:
            self.screenshots.take(screenshot)
        click_at(self.run, p.x + p.width / 2, p.y + p.height * (item + 0.5) / items)
        self.wait_gone(popup, "the menu")

    def exit_answering_yes(self, screenshot=None):
        """File > Exit, the question answered Yes: the goodbye window, once the
        main window has gone."""
        self.choose(FILE_MENU, 2, FILE_ITEMS)
        question = self.wait_named("Quit?")
        if screenshot:
            self.screenshots.take(screenshot)
        activate(self.run, question)
        self.keys("Tab", "space")  # from the preselected No to Yes
        goodbye = self.wait_named("  Kestrane")
        self.wait_gone(self.main_window, "the main window")
        return goodbye

    def press_goodbye_exit(self, goodbye):
        """Clicks the middle of the goodbye window's Exit button: 4320 + 975 / 2
        and 4080 + 375 / 2 twips."""
        activate(self.run, goodbye)
        g = geometry(self.run, goodbye)
        click_at(self.run, g.x + 4807.5 / self.twips_per_pixel, g.y + 4267.5 / self.twips_per_pixel)


# ---------------------------------------------------------------- the accessibility tree

# What a window shows, read back as a screen reader reads it: role ("label",
# "push button", ...), name (a label's text, a window's title), whether it
# shows and is enabled, the text of a text box (else None), and the children.
Accessible = collections.namedtuple("Accessible", "role name showing enabled text children")

# Bits of an AT-SPI state set.
STATE_ENABLED = 1 << 8
STATE_SHOWING = 1 << 25


class AccessibilityBus:
    """A private session bus that offers at-spi2's accessibility bus and
    nothing else, and a connection to that accessibility bus: a program
    started with the run's environment then shows its windows there, with
    the texts that a picture cannot give back, such as a message box's
    prompt."""

    LAUNCHER = Path("/usr/share/dbus-1/services/org.a11y.Bus.service")

    def __init__(self, run):
        folder = run.temp / "session-bus"
        services = folder / "services"
        services.mkdir(parents=True)
        # No portal or settings service to start: the program gets no answer
        # that a desktop would give it, only the accessibility bus.
        shutil.copy(self.LAUNCHER, services)
        socket = folder / "bus.sock"
        (folder / "session.conf").write_text(
            '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
            ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
            "<busconfig>\n"
            "  <type>session</type>\n"
            f"  <listen>unix:path={socket}</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            f"  <servicedir>{services}</servicedir>\n"
            '  <policy context="default">\n'
            '    <allow send_destination="*" eavesdrop="true"/>\n'
            '    <allow eavesdrop="true"/>\n'
            '    <allow own="*"/>\n'
            "  </policy>\n"
            "</busconfig>\n")
        address = f"unix:path={socket}"
        # Qt 6.4 finds the accessibility bus through the session bus only:
        # it misses one named by AT_SPI_BUS_ADDRESS. It speaks there as if a
        # screen reader ran.
        run.env["DBUS_SESSION_BUS_ADDRESS"] = address
        run.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # The launcher that the bus starts goes with it, in its process group.
        daemon = run.start("dbus-daemon", ["dbus-daemon", "--nofork", "--config-file", str(folder / "session.conf")])

        def connected():
            if daemon.poll() is not None:
                raise StepFailed(f"dbus-daemon ended with status {daemon.returncode}")
            try:
                return dbus.bus.BusConnection(address)
            except dbus.DBusException:
                return None  # not listening yet

        self.session = wait_for("the session bus", connected, 20)
        # Started now, the launcher is there when the program looks for it.
        self.bus = dbus.bus.BusConnection(self.session.call_blocking(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", (), timeout=20))

    def windows(self, pid):
        """The top-level windows of the program with that process id, or
        None while it is not on the bus."""
        daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus", introspect=False)
        for name in daemon.ListNames(dbus_interface="org.freedesktop.DBus"):
            if name.startswith(":") and name != self.bus.get_unique_name():
                try:
                    if daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus") == pid:
                        return self._read(name, "/org/a11y/atspi/accessible/root").children
                except dbus.DBusException:
                    return None  # not serving its tree yet, or busy
        return None

    def _read(self, name, path):
        item = self.bus.get_object(name, path, introspect=False)

        def call(interface, method, *arguments):
            return getattr(item, method)(*arguments, dbus_interface=interface, timeout=10)

        accessible = "org.a11y.atspi.Accessible"
        states = call(accessible, "GetState")[0]
        text = None
        if "org.a11y.atspi.Text" in call(accessible, "GetInterfaces"):
            text = str(call("org.a11y.atspi.Text", "GetText", 0, -1))
        children = [self._read(str(child), str(child_path)) for child, child_path in call(accessible, "GetChildren")]
        return Accessible(str(call(accessible, "GetRoleName")),
                          str(call(dbus.PROPERTIES_IFACE, "Get", accessible, "Name")),
                          bool(states & STATE_SHOWING), bool(states & STATE_ENABLED), text, children)


def walk(accessible):
    """The accessible and everything inside it, parents first."""
    yield accessible
    for child in accessible.children:
        yield from walk(child)


# ---------------------------------------------------------------- printing

class PrintServer:
    """A private cupsd listening on its own socket, with one cups-pdf queue as
    its default printer; it keeps every job's document in its spool. For the
    faults a test may need: a second queue, the default queue refusing jobs,
    and the whole server stopped and resumed."""

    PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"

    def __init__(self, run):
        self.run = run
        self.printer = f"kestrane_e2e_{os.getpid()}"
        self.paused = False
        root = run.temp / "cups"
        self.root = root
        for folder in ("etc", "spool", "spool/tmp", "cache", "state", "log"):
            (root / folder).mkdir(parents=True)
        self.socket = root / "cups.sock"
        self.spool = root / "spool"
        self.error_log = root / "log" / "error_log"
        (root / "etc" / "cups-files.conf").write_text(
            f"ServerRoot {root}/etc\n"
            f"RequestRoot {root}/spool\n"
            f"TempDir {root}/spool/tmp\n"
            f"CacheDir {root}/cache\n"
            f"StateDir {root}/state\n"
            f"AccessLog {root}/log/access_log\n"
            f"ErrorLog {self.error_log}\n"
            f"PageLog {root}/log/page_log\n"
            f"Printcap {root}/printcap\n"
            "FileDevice Yes\n"
            "SystemGroup root\n")
        (root / "etc" / "cupsd.conf").write_text(
            "LogLevel info\n"
            f"Listen {self.socket}\n"
            "Browsing No\n"
            "WebInterface No\n"
            "PreserveJobFiles Yes\n"
            "PreserveJobHistory Yes\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        run.reporters.append(self.report)
        run.cleanups.append(self.remove_cups_pdf_output)

        # SIGKILL when the test dies: a stopped server would keep SIGTERM
        # pending for ever.
        self.cupsd = run.start("cupsd", ["cupsd", "-f", "-c", str(root / "etc" / "cupsd.conf"),
                                         "-s", str(root / "etc" / "cups-files.conf")], death_signal=signal.SIGKILL)
        run.env["CUPS_SERVER"] = str(self.socket)
        # Jobs of a user unknown to the system: cups-pdf puts their PDFs into
        # its anonymous folder rather than making one in the user's home.
        run.env["CUPS_USER"] = "kestrane-e2e"
        wait_for("the private cupsd to answer",
                 lambda: "is running" in run.command(["lpstat", "-r"], check=False), 20)
        self.device = "cups-pdf:/"
        if os.geteuid() != 0:
            # cupsd runs the cups-pdf backend only as root; the document that
            # the queue received stays in the spool all the same.
            self.device = "file:///dev/null"
            print("    not root: the queue prints to /dev/null instead of cups-pdf", flush=True)
        run.command(["lpadmin", "-p", self.printer, "-E", "-v", self.device, "-P", self.PPD])
        run.command(["lpadmin", "-d", self.printer])
        default = run.command(["lpstat", "-d"])
        if self.printer not in default:
            raise StepFailed(f"the private queue is not the default printer: {default.strip()}")

    def add_queue(self, name):
        """Adds a queue like the default one, which stays the default;
        returns the new queue's CUPS name."""
        queue = f"{self.printer}_{name}"
        self.run.command(["lpadmin", "-p", queue, "-E", "-v", self.device, "-P", self.PPD])
        return queue

    def reject_jobs(self):
        """The default queue refuses every new job from now on."""
        self.run.command(["cupsreject", "-r", "rejecting jobs for the test", self.printer])

    def accept_jobs(self):
        """The default queue takes jobs again."""
        self.run.command(["cupsaccept", self.printer])

    def pause(self):
        """Stops the server: it still takes connections but answers nothing."""
        os.kill(self.cupsd.pid, signal.SIGSTOP)
        self.paused = True

    def resume(self):
        os.kill(self.cupsd.pid, signal.SIGCONT)
        self.paused = False

    def stop(self):
        stop_process(self.cupsd)

    def _jobs(self, which):
        listing = self.run.command(["lpstat", "-W", which, "-o", self.printer], check=False)
        return [int(line.split()[0].rsplit("-", 1)[1]) for line in listing.splitlines() if line.strip()]

    def completed_jobs(self):
        return self._jobs("completed")

    def unfinished_jobs(self):
        return self._jobs("not-completed")

    def canceled_jobs(self):
        """The jobs that the server says were cancelled, from its log."""
        if not self.error_log.exists():
            return []
        return [int(job) for job in re.findall(r"\[Job (\d+)\] Canceled by", self.error_log.read_text(errors="replace"))]

    def document(self, job):
        """The document CUPS received for the job, kept in its spool."""
        return self.spool / f"d{job:05d}-001"

    def report(self):
        lines = ["--- print queues ---"]
        if self.paused:
            lines.append("(the server is stopped)")
        elif self.cupsd.poll() is not None:
            lines.append(f"(the server ended with status {self.cupsd.returncode})")
        else:
            lines.append(self.run.command(["lpstat", "-p", "-a"], check=False, timeout=10).rstrip())
            lines.append(self.run.command(["lpstat", "-W", "all", "-o"], check=False, timeout=10).rstrip()
                         or "(no job)")
        if self.error_log.exists():
            lines.append("--- cupsd error log (last lines) ---")
            lines.append(log_tail(self.error_log, 20))
        return "\n".join(lines)

    def _cups_pdf_log_folder(self):
        log_folder = "/var/log/cups"
        conf = Path("/etc/cups/cups-pdf.conf")
        if conf.exists():
            for line in conf.read_text(errors="replace").splitlines():
                if line.startswith("Log "):
                    log_folder = line.split(None, 1)[1].strip()
        return Path(log_folder)

    def remove_cups_pdf_output(self):
        # cups-pdf writes a PDF of each job and a log named after the queue;
        # both belong to this run only. A run that was killed left its own
        # behind: its queues' number is a process that no longer runs.
        for log in self._cups_pdf_log_folder().glob("cups-pdf-kestrane_e2e_*_log"):
            queue = re.fullmatch(r"cups-pdf-kestrane_e2e_(\d+)(_.+)?_log", log.name)
            if queue and (int(queue[1]) == os.getpid() or not Path(f"/proc/{queue[1]}").exists()):
                remove_cups_pdf_output(log)


class StallingProxy:
    """Stands between the program and the print server, on a socket of its
    own, and passes everything on, but for what follows a new job: on the
    connection on which the server answers Create-Job, everything the client
    sends from then on (the document) is held back, and the server's answer
    never comes. The job then exists on the server, its document never
    arrives, and the program waits. Each connection is passed on to a
    connection of its own to the server."""

    # The job attributes of an answer, beginning with the new job's job-uri.
    NEW_JOB = re.compile(rb"\x02\x45\x00\x07job-uri")

    def __init__(self, run, server_socket):
        self.server_socket = str(server_socket)
        self.path = run.temp / "stalling-proxy.sock"
        self.holding = threading.Event()
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(str(self.path))
        self.listener.listen(8)
        self.connections = []
        threading.Thread(target=self._accept_all, daemon=True).start()
        run.env["CUPS_SERVER"] = str(self.path)
        run.cleanups.append(self.stop)

    def stop(self):
        self.listener.close()
        for connection in self.connections:
            connection.close()

    def _accept_all(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_socket)
            self.connections += [client, server]
            job_created = threading.Event()
            threading.Thread(target=self._requests, args=(client, server, job_created), daemon=True).start()
            threading.Thread(target=self._answers, args=(server, client, job_created), daemon=True).start()

    def _requests(self, client, server, job_created):
        def pass_on(data):
            if job_created.is_set():
                self.holding.set()
                return True
            server.sendall(data)
            return True

        self._pump(client, server, pass_on)

    def _answers(self, server, client, job_created):
        tail = b""

        def pass_on(data):
            nonlocal tail
            # The first new job only: what the client sends next is held.
            if not self.holding.is_set() and self.NEW_JOB.search(tail + data):
                job_created.set()
            tail = data[-16:]
            client.sendall(data)
            return True

        self._pump(server, client, pass_on)

    @staticmethod
    def _pump(source, target, pass_on):
        while True:
            try:
                data = source.recv(65536)
                if not data:
                    break
                pass_on(data)
            except OSError:
                break
        try:
            target.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def remove_cups_pdf_output(log):
    """Removes the PDFs that cups-pdf wrote by its log, the folders it made
    for them if they are empty now, and the log."""
    created_folders = []
    for line in log.read_text(errors="replace").splitlines():
        output = re.search(r"output filename created: (.+)$", line)
        if output and Path(output[1]).is_file():
            Path(output[1]).unlink()
        folder = re.search(r"\[STATUS\] directory created: (.+)$", line)
        if folder:
            created_folders.append(Path(folder[1]))
    for folder in created_folders:
        try:
            folder.rmdir()  # only when empty
        except OSError:
            pass
    log.unlink()


Word = collections.namedtuple("Word", "x_min y_min x_max text")


def printed_pages(run, document):
    """The words of each page of a PDF with their places, from pdftotext."""
    boxes = run.command(["pdftotext", "-bbox", str(document), "-"])
    pages = []
    for line in boxes.splitlines():
        if "<page " in line:
            pages.append([])
        word = re.search(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="[-\d.]+">(.*)</word>', line)
        if word:
            pages[-1].append(Word(float(word[1]), float(word[2]), float(word[3]), html.unescape(word[4])))
    return pages


def word_lines(page):
    """Groups a page's words into lines, top to bottom, each left to right."""
    lines = []
    for word in sorted(page, key=lambda w: (w.y_min, w.x_min)):
        if lines and abs(lines[-1][0].y_min - word.y_min) < 0.5:
            lines[-1].append(word)
        else:
            lines.append([word])
    return [sorted(line, key=lambda w: w.x_min) for line in lines]


class LineReader:
    """Rebuilds the printed lines of a document, blanks and empty lines
    included, from the places of its words.

    pdftotext -layout cannot give blanks back from a proportional font (it
    drops leading blanks and folds runs of them), so blanks are counted from
    the gaps between words in units of the font's blank, and empty lines from
    the gaps between lines in units of the line pitch. left is where a line
    with no leading blank starts, blank the width of one blank, pitch the
    distance between two printed lines, top where the first line of a page
    sits."""

    def __init__(self, left, blank, pitch, top):
        self.left, self.blank, self.pitch, self.top = left, blank, pitch, top

    def _count(self, distance, unit, what):
        count = distance / unit
        if abs(count - round(count)) > 0.3 or count < -0.3:
            raise StepFailed(f"cannot read the printout: a {what} of {distance:.2f} pt is "
                             f"{count:.2f} times the unit {unit:.2f} pt")
        return round(count)

    def page_lines(self, page):
        result = []
        previous_y = None
        for words in word_lines(page):
            y = words[0].y_min
            empty = self._count(y - (self.top if previous_y is None else previous_y), self.pitch, "line gap")
            result += [""] * (empty if previous_y is None else empty - 1)
            previous_y = y
            text = " " * self._count(words[0].x_min - self.left, self.blank, "left indent") + words[0].text
            for before, word in zip(words, words[1:]):
                text += " " * self._count(word.x_min - before.x_max, self.blank, "gap between words") + word.text
            result.append(text)
        return result


def compare_printout(what, expected, pages):
    """Compares the printed lines, page by page, with the expected lines.
    What a PDF cannot show is allowed: empty lines at the end of a page (a
    page break may fall among them) and at the end of the document."""
    position = 0
    for number, page in enumerate(pages, start=1):
        if number > 1:
            # The empty lines before the break that the page shows at its top
            # are part of it; the others ended the previous page unseen.
            run_length = 0
            while position + run_length < len(expected) and expected[position + run_length] == "":
                run_length += 1
            shown = 0
            while shown < len(page) and page[shown] == "":
                shown += 1
            if shown > run_length:
                raise StepFailed(f"{what}: page {number} starts with {shown} empty lines, "
                                 f"only {run_length} were due at line {position + 1}")
            position += run_length - shown
        for offset, line in enumerate(page):
            index = position + offset
            if index >= len(expected):
                raise StepFailed(f"{what}: page {number} line {offset + 1} {line!r} is past the end of the "
                                 f"{len(expected)} expected lines")
            if line != expected[index]:
                raise StepFailed(f"{what}: page {number} line {offset + 1} (line {index + 1} of the document) "
                                 f"is {line!r}, expected {expected[index]!r}")
        position += len(page)
    rest = expected[position:]
    if any(rest):
        raise StepFailed(f"{what}: the printout ends after line {position}; missing {rest[:3]!r}...")
