"""The end-to-end runs' fixtures: the run with its failure report, the display
(at the DPI and with the X resources a test asks for), the window manager,
the private print server or none, the accessibility bus, the program's
process, the screenshots.

A failed step's report goes with pytest's report of the test: the step's
name, the screenshots, the windows on the screen, the tail of every process's
log and the print queues."""

import re
import signal

import pytest

from e2e_support import AccessibilityBus, PrintServer, Run, StepFailed
from x11_display import Display, stop_process


def pytest_addoption(parser):
    group = parser.getgroup("kestrane", "the end-to-end runs")
    group.addoption("--program", help="the kestrane program to run")
    group.addoption("--driver", help="the submit_form_driver that gives the expected results")
    group.addoption("--screenshots", help="the folder for the screenshots and printouts")


def pytest_configure(config):
    # A run that is told to end still reports and stops its servers. CTest's
    # timeout sends SIGKILL instead: then the servers die with the
    # interpreter (see x11_display).
    def terminated(number, frame):
        raise StepFailed(f"terminated by signal {number}")

    for ending in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, terminated)


def option(request, name):
    value = request.config.getoption(name)
    if value is None:
        pytest.fail(f"the end-to-end runs need {name}", pytrace=False)
    return value


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    # Runs before the fixtures are torn down, with the display still up.
    outcome = yield
    report = outcome.get_result()
    run = getattr(item, "kestrane_run", None)
    if run is not None and report.failed and report.when in ("setup", "call"):
        report.sections.append(("where the run failed", run.failure_report()))


@pytest.fixture
def run(request):
    """The run: its steps, temp folder, environment and processes. Named after
    the test, without "test_": its screenshots are session-01-splash.png and
    so on."""
    name = re.sub(r"[^A-Za-z0-9]+", "-", request.node.name.removeprefix("test_")).strip("-")
    run = Run(name, option(request, "--screenshots"))
    request.node.kestrane_run = run
    yield run
    run.finish()
    print(f"\n[{run.elapsed():6.2f} s] ended; screenshots in {run.screenshots.folder}", flush=True)


@pytest.fixture
def dpi():
    """The display's DPI; a test changes it with
    @pytest.mark.parametrize("dpi", [120])."""
    return 96


@pytest.fixture
def x_resources():
    """X resources set on the display, such as {"Xft.dpi": 120}; none unless a
    test parametrizes this."""
    return {}


@pytest.fixture
def display(run, dpi, x_resources):
    """A private Xvfb at dpi with x_resources; DISPLAY in run.env names it."""
    run.begin(f"starting Xvfb at {dpi} DPI")
    display = Display(run.temp, run.env, dpi, x_resources)
    run.display = display
    try:
        display.start()
        run.env["DISPLAY"] = display.name
        yield display
    finally:
        display.stop()


@pytest.fixture
def window_manager(run, display):
    """openbox, managing the screen; it goes with the display."""
    run.begin("starting openbox")
    display.start_window_manager()
    return display


@pytest.fixture
def print_server(run):
    """A private CUPS server whose default queue keeps every document."""
    run.begin("starting the private print server")
    server = PrintServer(run)
    yield server
    server.stop()


@pytest.fixture
def no_print_server(run):
    """No CUPS server at all: CUPS_SERVER names a socket that nobody listens
    on."""
    run.env["CUPS_SERVER"] = str(run.temp / "no-print-server.sock")


@pytest.fixture
def accessibility(run, display):
    """The accessibility bus on which the program, started after this,
    shows its windows; it goes with the run."""
    run.begin("starting the accessibility bus")
    return AccessibilityBus(run)


@pytest.fixture
def start_program(request, run, window_manager):
    """Starts the program on the display, with the run's environment and the
    variables given; it is stopped, if still running, when the test ends."""
    binary = option(request, "--program")
    started = []

    def start(**environment):
        run.program = run.start("kestrane", [binary], env=dict(run.env, **environment))
        started.append(run.program)
        return run.program

    yield start
    for program in started:
        stop_process(program)


@pytest.fixture
def screenshots(run, display):
    """run.screenshots, once there is a display to take them of."""
    return run.screenshots


@pytest.fixture
def driver(request):
    """The submit_form_driver, which runs the computation alone."""
    return option(request, "--driver")
