"""The real program on a large-fonts screen (fonts at 120 DPI): the warning box
comes before any window of the program, and No ends the program without the
splash window ever showing."""

import time

import pytest

from e2e_support import StepFailed, activate, find_windows, try_geometry, wait_for, window_name

WARNING_TITLE = "Please Change Screen Resolution"


# No printing here; no_print_server keeps the program away from any real
# print server.
@pytest.mark.parametrize("dpi", [120])
def test_large_fonts(run, no_print_server, start_program, screenshots):
    run.begin("starting the program with fonts at 120 DPI")
    program = start_program(QT_ENABLE_HIGHDPI_SCALING="0", QT_FONT_DPI="120")
    pid = program.pid
    others = {}

    def look():
        """The warning box once it shows; notes every other window of the
        program that shows meanwhile."""
        box = None
        for window in find_windows(run, pid=pid):
            name = window_name(run, window)
            if name == WARNING_TITLE:
                box = window
            elif window not in others:
                g = try_geometry(run, window)
                others[window] = f"{name!r} {g.width}x{g.height} at {g.x},{g.y}" if g else f"{name!r}"
        return box

    run.begin("the large-fonts warning shows first")
    box = wait_for(f"the box '{WARNING_TITLE}'", lambda: look() or program.poll() is not None, 20, interval=0.02)
    if program.poll() is not None:
        raise StepFailed(f"the program ended with status {program.returncode} without the warning")
    screenshots.take("warning")
    if others:
        raise StepFailed(f"windows of the program showed before or behind the warning: {list(others.values())}")

    run.begin("answering No")
    activate(run, box)
    run.command(["xdotool", "key", "Tab"])  # from the preselected Yes to No
    run.command(["xdotool", "key", "space"])
    answered = time.monotonic()
    try:
        wait_for("the program to end", lambda: look() is None and program.poll() is not None, 10, interval=0.02)
    except StepFailed as error:
        raise StepFailed(f"{error}; windows of the program seen after the answer: {list(others.values())}") from None
    print(f"    ended {time.monotonic() - answered:.2f} s after the answer, status {program.returncode}", flush=True)
    if others:
        raise StepFailed(f"windows of the program showed after the answer No: {list(others.values())}")
    if program.returncode != 0:
        raise StepFailed(f"the program ended with status {program.returncode}")
