"""The test displays and the private print server themselves: what the runs
above them take for granted, and the faults that the print server offers."""

import os
import signal
import subprocess
import sys
from pathlib import Path

import pytest

from e2e_support import StepFailed, wait_for

RUNNER = Path(__file__).resolve().parents[1] / "x11" / "run_under_openbox.py"


@pytest.mark.parametrize("dpi, x_resources", [(96, {}), (120, {"Xft.dpi": 120})], ids=["96dpi", "120dpi-Xft"])
def test_display(run, window_manager, dpi, x_resources):
    run.begin("reading the display")
    screen = run.command(["xdpyinfo"])
    assert "dimensions:    1024x768 pixels" in screen
    assert f"resolution:    {dpi}x{dpi} dots per inch" in screen
    assert "depth of root window:    24 planes" in screen
    resources = run.command(["xrdb", "-query"])
    assert resources.splitlines() == [f"{name}:\t{value}" for name, value in x_resources.items()]
    assert "window id" in run.command(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])


def run_under_openbox(*arguments, env=None):
    return subprocess.run([sys.executable, "-B", str(RUNNER), *arguments], env=env, capture_output=True, text=True,
                          timeout=60)


@pytest.mark.parametrize("arguments, status", [
    (["--", "sh", "-c", "exit 3"], 3),
    (["--dpi", "120", "--", "sh", "-c", "xdpyinfo | grep -q 'resolution:    120x120 dots'"
                                        " && xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"], 0),
    (["--", "sh", "-c", "kill -KILL $$"], 128 + signal.SIGKILL),
], ids=["status", "managed-display-at-dpi", "killed-command"])
def test_runner_gives_the_commands_status(arguments, status):
    done = run_under_openbox(*arguments)
    assert done.returncode == status, done.stderr


def test_runner_skips_without_xvfb(tmp_path):
    done = run_under_openbox("--", "true", env=dict(os.environ, PATH=str(tmp_path)))
    assert done.returncode == 77
    assert "skipped: Xvfb, openbox, xprop not installed" in done.stderr


def children(pid):
    """The commands of the processes whose parent is pid, by their ids."""
    found = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                found[int(stat.parent.name)] = (stat.parent / "comm").read_text().strip()
        except (OSError, IndexError):
            pass  # gone meanwhile
    return found


def test_a_killed_runner_takes_its_display_down(tmp_path):
    # Killed, the runner leaves its temp folder behind: in tmp_path.
    runner = subprocess.Popen([sys.executable, "-B", str(RUNNER), "--", "sleep", "60"],
                              env=dict(os.environ, TMPDIR=str(tmp_path)), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

    def all_started():
        found = children(runner.pid)
        return found if sorted(found.values()) == ["Xvfb", "openbox", "sleep"] else None

    try:
        started = wait_for("Xvfb, openbox and the command", all_started, 30)
    finally:
        runner.kill()  # as CTest does at a test's timeout
        runner.wait()
    try:
        wait_for("the runner's processes to end", lambda: not any(Path(f"/proc/{pid}").exists() for pid in started), 10)
    except StepFailed:
        left = {pid: name for pid, name in started.items() if Path(f"/proc/{pid}").exists()}
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        pytest.fail(f"still running after the runner was killed: {left}")


def test_print_server_faults(run, print_server):
    run.begin("a held job on each queue")

    def job(queue):
        # Held, so that nothing prints.
        return ["lp", "-d", queue, "-H", "hold", "-o", "raw", "-"]

    default = print_server.printer
    run.command(job(default), input="one\n")
    second = print_server.add_queue("second")
    run.command(job(second), input="two\n")
    assert run.command(["lpstat", "-d"]).split(": ")[-1].strip() == default

    run.begin("the default queue rejecting jobs")
    print_server.reject_jobs()
    refused = subprocess.run(job(default), input="three\n", env=run.env, capture_output=True, text=True, timeout=30)
    assert refused.returncode != 0 and "not accepting jobs" in refused.stderr, refused.stderr
    run.command(job(second), input="four\n")

    run.begin("the server stopped")
    print_server.pause()
    # It still takes the connection; the request goes unanswered.
    with pytest.raises(subprocess.TimeoutExpired):
        run.command(["lpstat", "-p"], timeout=2)

    run.begin("the server resumed")
    print_server.resume()
    assert f"printer {second} " in run.command(["lpstat", "-p"])
    queued = run.command(["lpstat", "-o"])
    assert [line.split()[0].rsplit("-", 1)[0] for line in queued.splitlines()] == [default, second, second]


def test_no_print_server(run, no_print_server):
    assert "scheduler is not running" in run.command(["lpstat", "-r"], check=False)
