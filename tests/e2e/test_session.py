"""A student's whole session with the real program on a real X server: the
splash window, the main window, a profile typed through the tab order,
"Submit Form", both printouts through a real print queue, a help window, the
quit question answered No and then Yes, and the goodbye window's "Exit"."""

import json
import time

from e2e_support import (LineReader, StepFailed, activate, check_buttons, check_centred, click_at, compare_printout,
                         find_window_named, find_windows, geometry, grey_image, printed_pages, try_geometry, wait_for)

# Typed in the tab order, from the class rank box on; the extracurricular
# rank stays empty so that the program tells the student about it.
PROFILE = [("Text1", "10"), ("Text2", "300"), ("Text21", "3.8"), ("Text4", "700"), ("Text5", "680"),
           ("Text6", "700"), ("Text7", "690"), ("Text8", "680")]
NOTICE_TITLE = "You omitted your extracurricular rank"
HELP_TITLE = "Class Rank and GPA (Grade Point Average) Help"
RULE = "." * 29

# Where the main window's four rules lie below the top of its client area, in
# pixels (960, 1560, 2332 and 2910 twips).
RULE_OFFSETS = ((64,), (104,), (155, 156), (194,))

FILE_MENU, HELP_MENU = 0, 1
FILE_ITEMS, HELP_ITEMS = 3, 7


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


def find_rules(rows):
    """The height of the main window's menu bar, from where the four rules of
    the window lie in its picture, and the picture's background grey; or the
    rows where full-width lines start, when the rules are not all there."""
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
    for top in range(0, 80):
        if all(any(top + offset in starts for offset in offsets) for offsets in RULE_OFFSETS):
            return top, background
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
    def __init__(self, run, program, screenshots):
        self.run = run
        self.program = program
        self.screenshots = screenshots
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

    def measure_main_window(self, window):
        """Places the main window and finds its menu bar and menu titles."""
        self.main_window = window
        self.g = geometry(self.run, window)
        seen = {}

        def rules():
            seen["rows"] = grey_image(self.run, self.g.x, self.g.y, self.g.width, self.g.height)
            seen["rules"] = find_rules(seen["rows"])
            return isinstance(seen["rules"], tuple)

        try:
            self.wait("the main window's four rules to show", rules, 5, interval=0.2)
        except StepFailed:
            raise StepFailed(f"the main window's four rules are not where they belong; full-width lines start at "
                             f"rows {seen['rules']} of the window") from None
        rows = seen["rows"]
        self.menu_bar_height, background = seen["rules"]
        check_centred("main window", self.g, 630, 425, -200, outer_height_above=self.menu_bar_height)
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

    run.begin("typing the profile through the tab order")
    activate(run, main_window)
    for _, value in PROFILE:
        run.command(["xdotool", "type", "--delay", "25", value])
        session.keys("Tab")
    session.keys("Tab")  # the extracurricular rank stays empty; on to "Submit Form"
    screenshots.take("profile")

    run.begin("pressing Submit Form")
    session.keys("space")
    notice = session.wait_named(NOTICE_TITLE)
    screenshots.take("extracurricular-notice")
    activate(run, notice)
    session.keys("Return")
    session.wait_gone(notice, "the notice")
    screenshots.take("results")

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
    session.choose(FILE_MENU, 2, FILE_ITEMS)
    question = session.wait_named("Quit?")
    activate(run, question)
    session.keys("Tab", "space")  # from the preselected No to Yes
    goodbye = session.wait_named("  Kestrane")
    session.wait_gone(main_window, "the main window")
    if help_window not in session.windows():
        raise StepFailed("the help window should stay open beside the goodbye window")
    goodbye_geometry = geometry(run, goodbye)
    check_centred("goodbye window", goodbye_geometry, 641, 339, -200)
    check_buttons(run, "goodbye window", goodbye, minimize=False, taskbar=True)
    screenshots.take("goodbye")

    run.begin("the goodbye window's Exit button")
    activate(run, goodbye)
    # The middle of the button: 4320 + 975 / 2 and 4080 + 375 / 2 twips.
    click_at(run, goodbye_geometry.x + 4807.5 / 15, goodbye_geometry.y + 4267.5 / 15)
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
