"""A paste far longer than any entry, offered by another program and pasted
with Ctrl+V into a one-line box of the real program: the box refuses it
whole, and while the box keeps the focus the program is at rest and the next
box takes typing at once."""

import os
import subprocess
import time
from pathlib import Path

from e2e_support import TWIPS_PER_PIXEL, Session, StepFailed, activate, click_at

PASTED = 1_000_000
# Of one core, with the box keeping the focus. A box that held the paste
# would lay all of it out again at every blink of the caret: a quarter of a
# core and more for a million characters, the whole core in the sanitizer
# build. An idle program uses well under one hundredth.
AT_REST = 0.10
AT_REST_SECONDS = 5
# How long the paste may keep the program busy before it is measured.
SETTLE_SECONDS = 30
# From the last key typed into the next box until its text reads back.
TYPING_DEADLINE = 5

# The middle of the class rank box, in twips below the menu bar.
CLASS_RANK = (1680 + 495 / 2, 540 + 285 / 2)


def cpu_seconds(pid):
    """The CPU time the process has used so far, all its threads'."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(pid, seconds):
    """The share of one core that the process uses over the next seconds."""
    started, used = time.monotonic(), cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - used) / (time.monotonic() - started)


def clipboard(run, target=None):
    """The clipboard's text, or with a target what its owner offers for it;
    None while nobody owns it or the owner does not answer."""
    argv = ["xclip", "-o", "-selection", "clipboard"] + (["-t", target] if target else [])
    try:
        done = subprocess.run(argv, env=run.env, capture_output=True, timeout=10)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode(errors="replace") if done.returncode == 0 else None


def focused_box_text(session, expected, timeout):
    """Waits until the box with the focus, copied to the clipboard, holds the
    expected text; gives the seconds that took."""
    started = time.monotonic()
    seen = {}

    def holds():
        session.keys("ctrl+a", "ctrl+c")
        seen["text"] = clipboard(session.run)
        return seen["text"] == expected

    try:
        session.wait(f"the box to hold {expected!r}", holds, timeout, interval=0.2)
    except StepFailed:
        text = seen.get("text")
        shown = "nothing" if text is None else f"{len(text)} characters starting {text[:20]!r}"
        raise StepFailed(f"the box with the focus holds {shown}, not {expected!r}") from None
    return time.monotonic() - started


def test_long_paste(run, start_program, screenshots):
    run.begin("starting the program")
    session = Session(run, start_program(), screenshots)
    session.measure_main_window(session.wait_named(" Kestrane", 20))
    pid = session.program.pid

    run.begin("typing 12 into the class rank box")
    activate(run, session.main_window)
    g = session.g
    click_at(run, g.x + CLASS_RANK[0] / TWIPS_PER_PIXEL,
             g.y + session.menu_bar_height + CLASS_RANK[1] / TWIPS_PER_PIXEL)
    run.command(["xdotool", "type", "--delay", "25", "12"])

    run.begin(f"another program offers {PASTED:,} characters")
    offered = run.temp / "offered.txt"
    offered.write_text("9" * PASTED)
    # It ends once it has given the text away.
    offer = run.start("xclip", ["xclip", "-quiet", "-loops", "1", "-selection", "clipboard", str(offered)])
    session.wait("the clipboard to be offered", lambda: clipboard(run, "TARGETS") is not None, 10, interval=0.1)

    run.begin("Ctrl+V into the class rank box")
    if offer.poll() is not None:
        raise StepFailed(f"xclip ended with status {offer.returncode} before the paste")
    pasted = time.monotonic()
    session.keys("ctrl+v")
    session.wait("the program to take the offered text", lambda: offer.poll() is not None, 60, interval=0.1)
    print(f"    the program took the text {time.monotonic() - pasted:.2f} s after Ctrl+V", flush=True)

    run.begin("the program settles after the paste")
    settle_until = time.monotonic() + SETTLE_SECONDS
    while cpu_share(pid, 0.5) > 0.5 and time.monotonic() < settle_until:
        pass
    print(f"    settled {time.monotonic() - pasted:.2f} s after Ctrl+V", flush=True)
    screenshots.take("after-paste")

    run.begin(f"the program at rest for {AT_REST_SECONDS} s, the class rank box keeping the focus")
    share = cpu_share(pid, AT_REST_SECONDS)
    print(f"    {share:.1%} of one core", flush=True)
    if share > AT_REST:
        raise StepFailed(f"at rest the program used {share:.1%} of one core over {AT_REST_SECONDS} s, "
                         f"more than {AT_REST:.0%}")

    run.begin("typing 345 into the class size box")
    session.keys("Tab")
    run.command(["xdotool", "type", "--delay", "25", "345"])
    waited = focused_box_text(session, "345", TYPING_DEADLINE)
    print(f"    read back {waited:.2f} s after the last key", flush=True)
    screenshots.take("typed")

    run.begin("the class rank box holds what was typed, and nothing of the paste")
    session.keys("shift+Tab")
    focused_box_text(session, "12", TYPING_DEADLINE)
