"""A student's whole session with the real program on a real X server: the
splash window, the main window, a profile typed through the tab order,
"Submit Form", both printouts through a real print queue, a help window, the
quit question answered No and then Yes, and the goodbye window's "Exit"."""

import json
import time

from e2e_support import (FILE_ITEMS, FILE_MENU, HELP_ITEMS, HELP_MENU, NOTICE_TITLE, PROFILE, LineReader, Session,
                         StepFailed, activate, check_buttons, check_centred, compare_printout, geometry, printed_pages,
                         try_geometry, wait_for)

HELP_TITLE = "Class Rank and GPA (Grade Point Average) Help"
RULE = "." * 29


def expected_printouts(run, driver):
    """The lines each print command must give for PROFILE, from the
    computation's own driver."""
    profile = dict(PROFILE, Text12="")
    effects = json.loads(run.command([driver], input=json.dumps(profile) + "\n"))
    texts = {e["control"]: e["text"] for e in effects if e["effect"] == "set_text"}
    lists = next(e for e in effects if e["effect"] == "store_lists")
    titles = [e["title"] for e in effects if e["effect"] == "message"]
    if titles != [NOTICE_TITLE]:
        raise StepFailed(f"the profile should give only the extracurricular notice, the driver gives {titles}")
    all_schools = texts["Text13"].split("\r\n")
    if len(all_schools) != 154 or all_schools[-1] != "":
        raise StepFailed("the driver's all-schools text is not 153 lines each ending with a line break")
    bands = []
    for number, (heading, key) in enumerate((("Primary Schools", "primary"), ("Safety Schools", "safety"),
                                             ("Reach Schools", "reach"))):
        bands += [heading, ""] + lists[key].split("\r\n") + [RULE]
        if number < 2:
            bands += ["", ""]
    return all_schools, bands


def test_session(run, driver, print_server, start_program, screenshots):
    run.begin("working out the expected printouts")
    all_schools, bands = expected_printouts(run, driver)

    run.begin("starting the program")
    session = Session(run, start_program(), screenshots)

    run.begin("the splash window appears")

    def splash_window():
        sizes = {w: try_geometry(run, w) for w in session.windows()}
        return [w for w, g in sizes.items() if g is not None and (g.width, g.height) == (536, 284)]

    splash = session.wait("a 536 x 284 window of the program", splash_window, 20)[0]
    splash_shown = time.monotonic()
    splash_geometry = geometry(run, splash)
    check_centred("splash window", splash_geometry, 536, 284, -200)
    if splash_geometry[4:] != (0, 0, 0, 0):
        raise StepFailed(f"the splash window has a frame: {splash_geometry}")
    screenshots.take("splash")

    run.begin("the main window replaces the splash window")
    main_window = session.wait_named(" Kestrane", 20)
    waited = time.monotonic() - splash_shown
    if not 2.2 <= waited <= 6.0:
        raise StepFailed(f"the main window came {waited:.2f} s after the splash window, expected about 3 s")
    session.wait_gone(splash, "the splash window", 1)
    session.measure_main_window(main_window)
    check_buttons(run, "main window", main_window, minimize=True, taskbar=False)
    screenshots.take("main-window")
    print(f"    the main window came {waited:.2f} s after the splash window; its menu bar is "
          f"{session.menu_bar_height} px high", flush=True)

    session.submit_profile()

    for item, step in enumerate(("File > Print All Schools", "File > Print Primary, Safety, and Reach Schools")):
        run.begin(step)
        session.choose(FILE_MENU, item, FILE_ITEMS, screenshot=f"file-menu-{item}")
        session.wait(f"job {item + 1} to complete", lambda: len(print_server.completed_jobs()) == item + 1, 60,
                     interval=0.2)
        if print_server.unfinished_jobs():
            raise StepFailed(f"jobs still waiting: {print_server.unfinished_jobs()}")
        screenshots.take(f"printed-{item}")

    run.begin("checking both printouts")
    all_job, bands_job = sorted(print_server.completed_jobs())
    check_printouts(run, print_server, screenshots, all_job, bands_job, all_schools, bands)

    run.begin("Help > Class Rank, Size, and GPA")
    session.choose(HELP_MENU, 1, HELP_ITEMS, screenshot="help-menu")
    help_window = session.wait_named(HELP_TITLE)
    check_centred("class rank help window", geometry(run, help_window), 563, 241, 400)
    check_buttons(run, "class rank help window", help_window, minimize=False, taskbar=True)
    screenshots.take("class-rank-help")

    run.begin("File > Exit, answered No")
    before = session.client_pixels()
    session.choose(FILE_MENU, 2, FILE_ITEMS)
    question = session.wait_named("Quit?")
    screenshots.take("quit-question")
    activate(run, question)
    session.keys("Return")  # No is the preselected answer
    session.wait_gone(question, "the question")
    if main_window not in session.windows() or session.named("  Kestrane"):
        raise StepFailed("after No the main window should stay and no goodbye window open")
    if geometry(run, main_window) != session.g:
        raise StepFailed(f"after No the main window moved or changed size: {geometry(run, main_window)}, "
                         f"was {session.g}")
    after = session.client_pixels()
    changed = [(x, y) for y, (old, new) in enumerate(zip(before, after)) for x in range(len(old)) if old[x] != new[x]]
    if changed:
        xs, ys = [x for x, _ in changed], [y for _, y in changed]
        raise StepFailed(f"after No the main window's client area changed: {len(changed)} pixels between "
                         f"{min(xs)},{min(ys)} and {max(xs)},{max(ys)}")
    screenshots.take("after-no")

    run.begin("File > Exit, answered Yes")
    goodbye = session.exit_answering_yes()
    if help_window not in session.windows():
        raise StepFailed("the help window should stay open beside the goodbye window")
    goodbye_geometry = geometry(run, goodbye)
    check_centred("goodbye window", goodbye_geometry, 641, 339, -200)
    check_buttons(run, "goodbye window", goodbye, minimize=False, taskbar=True)
    screenshots.take("goodbye")

    run.begin("the goodbye window's Exit button")
    session.press_goodbye_exit(goodbye)
    clicked = time.monotonic()
    wait_for("the program to end within a second", lambda: session.program.poll() is not None, 1.0, interval=0.02)
    status = session.program.returncode
    print(f"    the program ended {time.monotonic() - clicked:.2f} s after the click, status {status}", flush=True)
    if status != 0:
        raise StepFailed(f"the program ended with status {status}")

    run.begin("no other job reached the printer")
    jobs = print_server.completed_jobs()
    if sorted(jobs) != [all_job, bands_job] or print_server.unfinished_jobs():
        raise StepFailed(f"expected exactly the two jobs {all_job} and {bands_job}, the queue holds "
                         f"{jobs} completed and {print_server.unfinished_jobs()} unfinished")


def check_printouts(run, printer, screenshots, all_job, bands_job, all_schools, bands):
    all_pages = printed_pages(run, printer.document(all_job))
    band_pages = printed_pages(run, printer.document(bands_job))
    for job, name in ((all_job, "print-all-schools"), (bands_job, "print-bands")):
        layout = run.command(["pdftotext", "-layout", str(printer.document(job)), "-"])
        screenshots.keep_text(name, layout)
    if not band_pages or not band_pages[0]:
        raise StepFailed("the bands printout is empty")
    # The bands printout starts with a heading at the left margin; its one
    # blank gives the width of a blank.
    top = min(w.y_min for w in band_pages[0])
    first = sorted((w for w in band_pages[0] if abs(w.y_min - top) < 0.5), key=lambda w: w.x_min)
    if [w.text for w in first] != ["Primary", "Schools"]:
        raise StepFailed(f"the bands printout starts with {[w.text for w in first]}, expected 'Primary Schools'")
    pitches = []
    for page in all_pages + band_pages:
        ys = sorted({round(w.y_min, 2) for w in page})
        pitches += [b - a for a, b in zip(ys, ys[1:])]
    reader = LineReader(left=first[0].x_min, blank=first[1].x_min - first[0].x_max, pitch=min(pitches), top=top)
    compare_printout("Print All Schools", all_schools, [reader.page_lines(p) for p in all_pages])
    compare_printout("Print Primary, Safety, and Reach Schools", bands, [reader.page_lines(p) for p in band_pages])
    print(f"    {len(all_pages)} + {len(band_pages)} pages match the expected lines", flush=True)
