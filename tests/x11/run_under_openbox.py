#!/usr/bin/env python3
"""Runs a command on a private X display managed by openbox, as on a desktop,
and exits with its status: 77 (skipped) when the display's tools are missing,
1 when the display does not start.

    run_under_openbox.py [--dpi 96] [--resource Xft.dpi=120 ...] -- command [argument...]"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile

from x11_display import Display, StepFailed, dying_with_this_process, log_tail, stop_process

SKIPPED = 77


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--resource", action="append", default=[], metavar="NAME=VALUE",
                        help="an X resource to set, such as Xft.dpi=120")
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    resources = dict(resource.split("=", 1) for resource in arguments.resource)

    # SIGTERM and SIGHUP unwind as an exit does, taking the display down.
    for ending in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(ending, lambda number, frame: sys.exit(128 + number))

    with tempfile.TemporaryDirectory(prefix="kestrane-x11-") as folder, \
            Display(folder, os.environ, arguments.dpi, resources) as display:
        missing = display.missing_tools()
        if missing:
            print(f"skipped: {', '.join(missing)} not installed", file=sys.stderr)
            return SKIPPED
        try:
            display.start()
            display.start_window_manager()
        except StepFailed as error:
            print(f"the X display did not start: {error}", file=sys.stderr)
            for log in display.logs():
                tail = log_tail(log)
                if tail:
                    print(f"--- {log.name} (last lines) ---\n{tail}", file=sys.stderr)
            return 1
        command = subprocess.Popen(arguments.command, env=display.env, start_new_session=True,
                                   preexec_fn=dying_with_this_process())
        try:
            status = command.wait()
        finally:
            stop_process(command)
        # Like a shell: a command ended by signal N gives 128 + N.
        return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main())
