"""The real program when printing fails: the default queue refuses jobs, the
print server has stopped answering, there is no print server at all. Each
time "Print All Schools" gives one "Printing failed" box, in good time, with
the reason; nothing reaches the queue; after OK the main window is as it was
and still works: once the server is mended the next job prints, and with no
server the next one fails the same way."""

import os
import signal
import subprocess
import time

import pytest

from e2e_support import (FILE_ITEMS, FILE_MENU, PrintServer, Session, StallingProxy, StepFailed, activate,
                         printed_pages, walk, word_lines)

FAILURE_TITLE = "Printing failed"
MAIN_TITLE = " Kestrane"
PRINT_ALL = 0
COLLEGES = 153

# Long enough for any bounded wait on the server; a hang fails the step.
BOX_DEADLINE = 20


def program_windows(session, accessibility):
    return session.wait("the program's windows on the accessibility bus",
                        lambda: accessibility.windows(session.program.pid), 10)


def main_window_contents(session, accessibility):
    """What the main window shows and holds, as a screen reader reads it: each
    control's role, name, text and whether it is enabled."""
    main = [w for w in program_windows(session, accessibility) if w.name == MAIN_TITLE]
    if len(main) != 1:
        raise StepFailed(f"expected one main window on the accessibility bus, found {len(main)}")
    return [(a.role, a.name, a.enabled, a.text) for a in walk(main[0])]


def all_schools_text(contents):
    """The all-schools box's text: the one text box with a line per college."""
    texts = [text for role, _, _, text in contents
             if role == "text" and text is not None and len(text.splitlines()) == COLLEGES]
    if len(texts) != 1:
        raise StepFailed(f"expected one text box of {COLLEGES} lines in the main window, found {len(texts)}")
    return texts[0]


def check_failure_box(session, accessibility, box, reason):
    """box is the only "Printing failed" window of the program, a message box
    that shows the reason and an OK button, nothing else (no icon)."""
    if session.named(FAILURE_TITLE) != [box]:
        raise StepFailed(f"expected one {FAILURE_TITLE!r} window, found {session.named(FAILURE_TITLE)}")
    boxes = [w for w in program_windows(session, accessibility) if w.name == FAILURE_TITLE]
    if len(boxes) != 1:
        raise StepFailed(f"expected one {FAILURE_TITLE!r} box on the accessibility bus, found {len(boxes)}")
    shown = [(a.role, a.name) for a in walk(boxes[0]) if a.showing]
    expected = [("alert message", FAILURE_TITLE), ("label", f"{reason} Nothing was printed."), ("panel", ""),
                ("push button", "OK")]
    if shown != expected:
        raise StepFailed(f"the box shows {shown}, expected {expected}")


def answer_ok(session, box):
    activate(session.run, box)
    session.keys("Return")  # OK is the box's one button
    session.wait_gone(box, "the box")


def check_printed(run, session, accessibility, server, all_schools):
    """The queue completes one job, which holds the all-schools box's lines,
    and the program reports no failure."""
    jobs = session.wait("the job to complete", server.completed_jobs, 60, interval=0.2)
    # The program answers the accessibility bus only once the print command
    # has returned or from inside a box: a failure's box is there by then.
    if any(w.name == FAILURE_TITLE for w in program_windows(session, accessibility)):
        raise StepFailed("the mended server printed the job, yet the program says printing failed")
    if len(jobs) != 1 or server.unfinished_jobs():
        raise StepFailed(f"expected one job, the queue holds {jobs} completed and {server.unfinished_jobs()} "
                         f"unfinished")
    printed = [" ".join(w.text for w in line) for page in printed_pages(run, server.document(jobs[0]))
               for line in word_lines(page)]
    expected = [" ".join(line.split()) for line in all_schools.splitlines()]
    if printed != expected:
        raise StepFailed(f"the job holds {len(printed)} lines, not the all-schools box's {len(expected)}: "
                         f"{[(p, e) for p, e in zip(printed, expected) if p != e][:3]}")


@pytest.mark.parametrize("fault, reason, mend", [
    pytest.param(PrintServer.reject_jobs, 'The printer "{queue}" is not accepting jobs.', PrintServer.accept_jobs,
                 id="rejecting-queue"),
    pytest.param(PrintServer.pause, "The print server did not answer.", PrintServer.resume, id="stopped-server"),
    pytest.param(None, "The print server could not be reached.", None, id="no-server"),
])
def test_print_failure(request, run, accessibility, start_program, screenshots, fault, reason, mend):
    server = request.getfixturevalue("print_server" if fault else "no_print_server")
    if fault:
        reason = reason.format(queue=server.printer)

    run.begin("starting the program")
    session = Session(run, start_program(), screenshots)
    run.begin("the main window follows the splash window")
    session.measure_main_window(session.wait_named(MAIN_TITLE, 20))
    session.submit_profile()
    before = main_window_contents(session, accessibility)
    all_schools = all_schools_text(before)

    if fault:
        run.begin(f"the print server's fault: {fault.__name__}")
        fault(server)

    run.begin("File > Print All Schools")
    windows = set(session.windows())
    chosen = time.monotonic()
    session.choose(FILE_MENU, PRINT_ALL, FILE_ITEMS)
    box = session.wait_named(FAILURE_TITLE, max(0.0, chosen + BOX_DEADLINE - time.monotonic()))
    print(f"    the box came {time.monotonic() - chosen:.2f} s after the click", flush=True)
    screenshots.take("printing-failed")
    if set(session.windows()) - windows != {box}:
        raise StepFailed(f"besides the box the program opened {set(session.windows()) - windows - {box}}")
    check_failure_box(session, accessibility, box, reason)

    run.begin("answering OK")
    answer_ok(session, box)
    if mend:
        run.begin(f"mending the print server: {mend.__name__}")
        mend(server)
    if fault and (server.completed_jobs() or server.unfinished_jobs()):
        raise StepFailed(f"the queue holds jobs {server.completed_jobs()} completed and "
                         f"{server.unfinished_jobs()} unfinished")

    run.begin("the main window is as it was")

    def main_window_active():
        if session.named(FAILURE_TITLE):
            raise StepFailed(f"another {FAILURE_TITLE!r} box came after OK")
        return run.command(["xdotool", "getactivewindow"]).strip() == str(session.main_window)

    session.wait("the main window to have the keyboard again", main_window_active, 5)
    after = main_window_contents(session, accessibility)
    if after != before:
        changed = [(old, new) for old, new in zip(before, after) if old != new]
        raise StepFailed(f"the main window changed: {changed[:3] or 'controls came or went'}")
    screenshots.take("after-ok")

    run.begin("File > Print All Schools again")
    session.choose(FILE_MENU, PRINT_ALL, FILE_ITEMS)
    if mend:
        check_printed(run, session, accessibility, server, all_schools)
        screenshots.take("printed")
    else:
        box = session.wait_named(FAILURE_TITLE, BOX_DEADLINE)
        screenshots.take("printing-failed-again")
        check_failure_box(session, accessibility, box, reason)
        answer_ok(session, box)



@pytest.mark.parametrize("ending", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP], ids=lambda s: s.name)
def test_told_to_end_while_printing(request, run, start_program, print_server, screenshots, ending):
    """The program is told to end while the print server holds a job whose
    document it has not received: the program ends in order, with the status
    of that signal; the job is cancelled, not left waiting for its document;
    and nothing of the document is left in the temporary folder."""
    proxy = StallingProxy(run, print_server.socket)
    temporary = run.temp / "tmp"
    temporary.mkdir()

    run.begin("starting the program")
    session = Session(run, start_program(TMPDIR=str(temporary)), screenshots)
    run.begin("the main window follows the splash window")
    session.measure_main_window(session.wait_named(MAIN_TITLE, 20))
    session.submit_profile()

    run.begin("File > Print All Schools, the document held back")
    session.choose(FILE_MENU, PRINT_ALL, FILE_ITEMS)
    session.wait("the document to be on its way", proxy.holding.is_set, 10)
    jobs = session.wait("the job to be created", print_server.unfinished_jobs, 10)
    screenshots.take("waiting-for-the-server")

    run.begin(f"sending {ending.name}")
    os.kill(session.program.pid, ending)
    try:
        status = session.program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise StepFailed(f"the program still runs 10 s after {ending.name}") from None
    left = sorted(p.name for p in temporary.iterdir())
    if left:
        raise StepFailed(f"the program left {left} in its temporary folder")
    if print_server.unfinished_jobs():
        raise StepFailed(f"jobs {print_server.unfinished_jobs()} are left waiting on the server")
    if status != 128 + ending:
        raise StepFailed(f"the program ended with status {status}, expected {128 + ending}")
    canceled = session.wait("the server to cancel the job", lambda: set(jobs) <= set(print_server.canceled_jobs()), 5)
    print(f"    job {jobs} canceled: {canceled}", flush=True)
