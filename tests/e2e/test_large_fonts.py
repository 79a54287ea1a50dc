"""The real program on a large-fonts screen, fonts at 120 DPI set either way a
desktop sets them: the warning box comes before any window of the program and
stays alone while it waits; No ends the program without the splash window ever
showing; Yes lets the start go on, every window a quarter larger in pixels
while the splash picture stays 1:1 at the window's top-left corner."""

import collections
import time
from pathlib import Path

import pytest

from e2e_support import (Session, StepFailed, activate, check_centred, colour_image, colour_rows,
                         find_windows, geometry, try_geometry, wait_for, window_name)

WARNING_TITLE = "Please Change Screen Resolution"

# 1440 twips make an inch: at 120 DPI a pixel is 12 of them.
TWIPS_PER_PIXEL = 12

# Qt's font DPI with its scaling off, or the X resource Xft.dpi with Qt's
# scaling on (each pixel of Qt's then 1.25 of the screen's).
FONT_SIZES = pytest.mark.parametrize("dpi, x_resources, environment", [
    (120, {}, {"QT_ENABLE_HIGHDPI_SCALING": "0", "QT_FONT_DPI": "120"}),
    (120, {"Xft.dpi": 120}, {}),
], ids=["qt-font-dpi", "xft-dpi"])

# Longer than the splash window's three ticks of a second, which must not
# count while the warning waits.
WARNING_HELD = 3.5

SPLASH_BITMAP = Path(__file__).resolve().parents[2] / "resources" / "splash_bitmap.bmp"
# The splash window's four labels, left, top, width and height in twips. A
# label may grow a few pixels to fit its text; the picture is compared
# outside each label and this many pixels around it.
SPLASH_LABELS = ((960, 600, 6735, 495), (360, 975, 7335, 975), (1080, 2280, 3375, 255), (1080, 2760, 3015, 255))
LABEL_GROWTH = 4


class Watch:
    """The program's windows as it starts: the warning box, and every other
    window of the program that has shown, in others."""

    def __init__(self, run, program):
        self.run = run
        self.program = program
        self.others = {}

    def look(self):
        """The warning box while it shows; notes every other window."""
        box = None
        for window in find_windows(self.run, pid=self.program.pid):
            name = window_name(self.run, window)
            if name == WARNING_TITLE:
                box = window
            elif window not in self.others:
                g = try_geometry(self.run, window)
                self.others[window] = f"{name!r} {g.width}x{g.height} at {g.x},{g.y}" if g else f"{name!r}"
        return box


def warning_first(run, start_program, screenshots, environment):
    """Starts the program and gives it, its warning box and the watch on its
    windows, once the box has shown, alone, for longer than the splash
    window's three ticks."""
    run.begin("starting the program with fonts at 120 DPI")
    program = start_program(**environment)
    watch = Watch(run, program)

    run.begin("the large-fonts warning shows first")
    box = wait_for(f"the box '{WARNING_TITLE}'", lambda: watch.look() or program.poll() is not None, 20,
                   interval=0.02)
    if program.poll() is not None:
        raise StepFailed(f"the program ended with status {program.returncode} without the warning")
    screenshots.take("warning")
    if watch.others:
        raise StepFailed(f"windows of the program showed before or behind the warning: {list(watch.others.values())}")

    run.begin(f"the warning waits {WARNING_HELD:g} s for an answer, alone")
    until = time.monotonic() + WARNING_HELD
    while time.monotonic() < until:
        shown = watch.look()
        if shown != box or watch.others or program.poll() is not None:
            raise StepFailed(f"while the warning waited: the box {'shows' if shown == box else 'has gone'}, the "
                             f"program {'runs' if program.poll() is None else 'has ended'}, other windows of the "
                             f"program: {list(watch.others.values())}")
        time.sleep(0.05)
    return program, box, watch


@FONT_SIZES
def test_large_fonts_no(run, no_print_server, start_program, screenshots, environment):
    # No printing here; no_print_server keeps the program away from any real
    # print server.
    program, box, watch = warning_first(run, start_program, screenshots, environment)
    others = watch.others

    run.begin("answering No")
    activate(run, box)
    run.command(["xdotool", "key", "Tab"])  # from the preselected Yes to No
    run.command(["xdotool", "key", "space"])
    answered = time.monotonic()
    try:
        wait_for("the program to end", lambda: watch.look() is None and program.poll() is not None, 10, interval=0.02)
    except StepFailed as error:
        raise StepFailed(f"{error}; windows of the program seen after the answer: {list(others.values())}") from None
    print(f"    ended {time.monotonic() - answered:.2f} s after the answer, status {program.returncode}", flush=True)
    if others:
        raise StepFailed(f"windows of the program showed after the answer No: {list(others.values())}")
    if program.returncode != 0:
        raise StepFailed(f"the program ended with status {program.returncode}")


@FONT_SIZES
def test_large_fonts_yes(run, no_print_server, start_program, screenshots, environment):
    program, box, _ = warning_first(run, start_program, screenshots, environment)
    session = Session(run, program, screenshots, TWIPS_PER_PIXEL)

    def not_warned_again():
        if session.named(WARNING_TITLE):
            raise StepFailed("the warning showed a second time")
        return True

    run.begin("answering Yes")
    activate(run, box)
    session.keys("Return")  # Yes is preselected
    answered = time.monotonic()

    run.begin("the splash window replaces the warning")
    def after_the_warning():
        windows = session.windows()
        return box not in windows and not_warned_again() and windows

    shown = session.wait("the warning to close and a window of the program to show", after_the_warning, 10)
    if len(shown) != 1:
        raise StepFailed(f"expected the splash window alone, the program shows {len(shown)} windows")
    splash = shown[0]
    check_splash_window(run, splash)
    margin_colour = check_splash_picture(session, splash)
    screenshots.take("splash")

    run.begin("the main window replaces the splash window")
    main_window = session.wait("the window ' Kestrane'", lambda: not_warned_again() and session.named(" Kestrane"),
                               10)[0]
    waited = time.monotonic() - answered
    # The three ticks count from the answer on: the third falls 2 to 3 s
    # after it.
    if not 1.7 <= waited <= 6.0:
        raise StepFailed(f"the main window came {waited:.2f} s after the answer, expected about 3 s")
    session.wait_gone(splash, "the splash window", 1)
    session.measure_main_window(main_window, size_within=1, place_within=1)
    screenshots.take("main-window")
    print(f"    the main window came {waited:.2f} s after the answer; {session.g.width} x {session.g.height} px, "
          f"its menu bar {session.menu_bar_height} px high", flush=True)
    g = session.g
    client = colour_image(run, g.x, g.y + session.menu_bar_height, g.width, g.height - session.menu_bar_height)
    background = collections.Counter(row[x:x + 3] for row in client for x in range(0, len(row), 3)).most_common(1)[0][0]
    if margin_colour != background:
        raise StepFailed(f"the splash window's margin shows {tuple(margin_colour)}, not the window colour "
                         f"{tuple(background)} of the main window's background")

    run.begin("the program keeps running: File > Exit, answered Yes")
    not_warned_again()
    goodbye = session.exit_answering_yes(screenshot="quit-question")
    screenshots.take("goodbye")

    run.begin("the goodbye window's Exit button")
    session.press_goodbye_exit(goodbye)
    wait_for("the program to end", lambda: program.poll() is not None, 10, interval=0.02)
    if program.returncode != 0:
        raise StepFailed(f"the program ended with status {program.returncode}")


def check_splash_window(run, splash):
    """8040 x 4260 twips with no frame, no name and no taskbar entry, centred
    and 200 twips above the middle."""
    g = geometry(run, splash)
    if g[4:] != (0, 0, 0, 0):
        raise StepFailed(f"the splash window has a frame: {g}")
    check_centred("splash window", g, round(8040 / TWIPS_PER_PIXEL), round(4260 / TWIPS_PER_PIXEL), -200,
                  twips_per_pixel=TWIPS_PER_PIXEL, size_within=1, place_within=1)
    states = run.command(["xprop", "-id", str(splash), "_NET_WM_STATE"])
    if "_NET_WM_STATE_SKIP_TASKBAR" not in states:
        raise StepFailed(f"the splash window has a taskbar entry: {states.strip()}")
    for name in ("WM_NAME", "_NET_WM_NAME"):
        # Not there, or nothing after the "=".
        value = run.command(["xprop", "-id", str(splash), name]).strip()
        if value.partition("=")[2].strip():
            raise StepFailed(f"the splash window has a name: {value}")


def check_splash_picture(session, splash):
    """The splash window shows splash_bitmap 1:1 at its top-left corner,
    outside the labels, and one colour beyond it: gives that colour."""
    run = session.run
    bitmap = colour_rows(run, ["convert", str(SPLASH_BITMAP)])
    width, height = len(bitmap[0]) // 3, len(bitmap)
    left_out = []
    for left, top, label_width, label_height in SPLASH_LABELS:
        x, y = round(left / TWIPS_PER_PIXEL), round(top / TWIPS_PER_PIXEL)
        left_out.append((x - LABEL_GROWTH, y - LABEL_GROWTH, x + round(label_width / TWIPS_PER_PIXEL) + LABEL_GROWTH,
                         y + round(label_height / TWIPS_PER_PIXEL) + LABEL_GROWTH))
    left_out.sort()
    g = geometry(run, splash)

    def compare():
        """What the window shows wrong, and the margin's colours."""
        rows = colour_image(run, g.x, g.y, g.width, g.height)
        differing = []
        for y in range(height):
            start = 0
            for x0, y0, x1, y1 in left_out:
                if y0 <= y < y1 and x1 > start:
                    differing += differing_pixels(rows, bitmap, y, start, min(x0, width))
                    start = x1
            differing += differing_pixels(rows, bitmap, y, start, width)
        margin = collections.Counter()
        for y, row in enumerate(rows):
            first = width if y < height else 0
            margin.update(row[x * 3:x * 3 + 3] for x in range(first, g.width))
        faults = []
        if differing:
            x, y = differing[0]
            faults.append(f"{len(differing)} pixels of the picture differ from {SPLASH_BITMAP.name}, the first at "
                          f"{x},{y}: {tuple(rows[y][x * 3:x * 3 + 3])}, expected {tuple(bitmap[y][x * 3:x * 3 + 3])}")
        if len(margin) != 1:
            faults.append(f"the margin right of and below the picture shows {len(margin)} colours, the most "
                          f"common {[(tuple(c), n) for c, n in margin.most_common(3)]}")
        return faults, margin

    # The window may not be drawn yet at first; it shows for two seconds
    # at least.
    deadline = time.monotonic() + 1.5
    while True:
        faults, margin = compare()
        if not faults:
            return next(iter(margin))
        if time.monotonic() >= deadline or splash not in session.windows():
            raise StepFailed(f"the splash window: {'; '.join(faults)}")
        time.sleep(0.1)


def differing_pixels(shown, expected, y, start, end):
    """The places (x, y) of the pixels of row y from start to end that
    differ."""
    if start >= end or shown[y][start * 3:end * 3] == expected[y][start * 3:end * 3]:
        return []
    return [(x, y) for x in range(start, end) if shown[y][x * 3:x * 3 + 3] != expected[y][x * 3:x * 3 + 3]]
