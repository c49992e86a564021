#!/usr/bin/env python3
"""Conversions never wait on Wine: `./velmora convert` runs side by side and
back to back in one lasting Wine session per prefix, and a session that
sticks is noticed within the bound, said, ended and the run saved.

In a Wine prefix of the test's own, which the first runs make side by side:
- four first runs at once make the prefix once, start one server and one
  set of services, and all save;
- eight runs at once, and two loops of back-to-back runs at once, all save,
  and the session's desktop is one process that outlives them all (held by
  the session's keeper);
- the prefix's server stopped (SIGSTOP): the next run says the session is
  stuck, ends its processes and saves;
- the server killed, its services left without it: the next run saves, the
  services left over are gone and a new keeper holds the new session;
- a first run interrupted while it makes the prefix: the next run makes it
  whole and saves.
openpyxl reads every workbook.

    check_wine_sessions.py <repository root>
"""
import functools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_reading import read_workbook  # noqa: E402
from check_report import report  # noqa: E402
from command_runs import command_environment, end_session, session_processes  # noqa: E402
from side_by_side import in_turn, side_by_side as side_by_side_steps  # noqa: E402

SIDE_BY_SIDE_RUNS = 8
BACK_TO_BACK_RUNS = 15
# The bound after which a program that showed no sign of its start is taken
# for a stuck session; shorter than the command's own, to keep the test short.
START_BOUND_SECONDS = 45
# A run still going after this waits on something no one will answer; the
# first runs make the prefix too, under emulation and a loaded machine.
HUNG_AFTER_SECONDS = 900
SOURCES = ("invoice_aging_report.srd", "conference_badges.srd")


class Run:
    """One `./velmora convert`, started now, read when it ends."""

    def __init__(self, root, prefix, output, source=SOURCES[0], **extra):
        self.output = output
        self.process = subprocess.Popen(
            [os.path.join(root, "velmora"), "convert", "--ignore-exists", os.path.join(root, "examples", source),
             output], cwd=root, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            env=command_environment(prefix, **extra), start_new_session=True,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        self.started = time.monotonic()
        self.told = ""
        self.returncode = None

    def finish(self):
        try:
            out, _ = self.process.communicate(timeout=HUNG_AFTER_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            out, _ = self.process.communicate()
            out += b"\n(the run did not end within %d s)" % HUNG_AFTER_SECONDS
        self.told = out.decode("utf-8", "replace")
        self.returncode = self.process.returncode
        self.seconds = time.monotonic() - self.started
        return self

    def failures(self, what):
        if self.returncode != 0 or "saved " + self.output not in self.told:
            return [f"{what}: exit {self.returncode}: {self.told}"]
        try:
            sheets = read_workbook(self.output)
        except Exception as error:  # a reader that rejects the file fails the run
            return [f"{what}: openpyxl rejects the workbook: {error!r}"]
        if not sheets or not any(sheets[0].values()):
            return [f"{what}: the workbook has no cells"]
        return []


def processes_named(prefix, name):
    return [pid for pid, command in session_processes(prefix) if name in command]


def first_starts_side_by_side(root, prefix, work):
    """Four first runs at once: one prefix, one server, one set of services."""
    runs = [Run(root, prefix, os.path.join(work, f"first{n}.xlsx")) for n in range(4)]
    failures = []
    for number, run in enumerate(runs, 1):
        failures += run.finish().failures(f"first run {number} of 4 side by side")
    told = "".join(run.told for run in runs)
    if told.count("creating the Wine prefix") != 1:
        failures.append(f"the first runs side by side made the prefix {told.count('creating the Wine prefix')} "
                        f"times: {told}")
    for name in ("wineserver", "services.exe"):
        count = len(processes_named(prefix, name))
        if count != 1:
            failures.append(f"after the first runs side by side the prefix has {count} {name} processes, not one")
    return failures


def side_by_side(root, prefix, work):
    runs = [Run(root, prefix, os.path.join(work, f"side{n}.xlsx"), SOURCES[n % 2]) for n in range(SIDE_BY_SIDE_RUNS)]
    failures = []
    for number, run in enumerate(runs, 1):
        failures += run.finish().failures(f"run {number} of {SIDE_BY_SIDE_RUNS} side by side")
    return failures


def back_to_back_loops(root, prefix, work):
    """Two loops at once, each converting again and again into its workbook."""
    failures = []

    def loop(number):
        output = os.path.join(work, f"loop{number}.xlsx")
        for turn in range(1, BACK_TO_BACK_RUNS + 1):
            failures.extend(Run(root, prefix, output, SOURCES[number]).finish().failures(
                f"loop {number + 1}, run {turn} of {BACK_TO_BACK_RUNS}"))

    threads = [threading.Thread(target=loop, args=(number,)) for number in range(2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return failures


def lasting_desktop(prefix, before):
    """Wine closes a desktop a second after its last program leaves; the
    session's keeper holds it, so that no program waits for a new one."""
    after = processes_named(prefix, "explorer.exe")
    keepers = processes_named(prefix, "velmora-wine-session")
    failures = []
    if len(keepers) != 1:
        failures.append(f"the session has {len(keepers)} keepers, not one")
    if len(before) != 1 or after != before:
        failures.append(f"the session's desktop did not last through the runs: desktop processes {before} "
                        f"before the back-to-back runs, {after} after them")
    return failures


def stuck_run(root, prefix, output, what):
    """A run that meets a stuck session: says so, within the bound, and saves."""
    run = Run(root, prefix, output, VELMORA_WINE_START_BOUND=str(START_BOUND_SECONDS)).finish()
    failures = run.failures(what)
    if "it is stuck; ending that prefix's processes" not in run.told:
        failures.append(f"{what}: the run did not say the session is stuck: {run.told}")
    return failures


def stopped_server(root, prefix, work):
    """The server stopped as by a debugger or a full machine: no program of
    the session starts."""
    servers = processes_named(prefix, "wineserver")
    if len(servers) != 1:
        return [f"the stopped server: the prefix has {len(servers)} servers, not one"]
    os.kill(servers[0], signal.SIGSTOP)
    failures = stuck_run(root, prefix, os.path.join(work, "stopped.xlsx"), "the stopped server")
    if servers[0] in processes_named(prefix, "wineserver"):
        failures.append("the stopped server is still there")
    return failures


def orphaned_services(root, prefix, work):
    """The server killed: its services are left without one, and stay until
    something ends them."""
    services = processes_named(prefix, "services.exe")
    keepers = processes_named(prefix, "velmora-wine-session")
    for pid in processes_named(prefix, "wineserver"):
        os.kill(pid, signal.SIGKILL)
    run = Run(root, prefix, os.path.join(work, "orphans.xlsx")).finish()
    failures = run.failures("services left without their server")
    left = set(services) & set(processes_named(prefix, "services.exe"))
    if left:
        failures.append(f"services left without their server are still there: {sorted(left)}")
    now = processes_named(prefix, "velmora-wine-session")
    if len(now) != 1 or set(now) & set(keepers):
        failures.append(f"after the server was killed: keepers {keepers} before, {now} after (one new one wanted)")
    return failures


def cut_prefix_making(root, work):
    """Ctrl-C while the first run makes the prefix: the next makes it whole."""
    prefix = os.path.join(work, "cut-wine")
    log_path = os.path.join(work, "cut.log")
    failures = []
    try:
        with open(log_path, "wb") as log:
            command = subprocess.Popen(
                [os.path.join(root, "velmora"), "convert", os.path.join(root, "examples", SOURCES[0]),
                 os.path.join(work, "cut-first.xlsx")], cwd=root, stdout=log, stderr=subprocess.STDOUT,
                env=command_environment(prefix), start_new_session=True,
                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
            deadline = time.monotonic() + HUNG_AFTER_SECONDS
            while b"creating the Wine prefix" not in open(log_path, "rb").read():
                if command.poll() is not None or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
            # wineboot is under way: its services are starting.
            time.sleep(8)
            if command.poll() is None:
                os.killpg(command.pid, signal.SIGINT)
            try:
                command.wait(timeout=60)
            except subprocess.TimeoutExpired:
                os.killpg(command.pid, signal.SIGKILL)
                command.wait()
        run = Run(root, prefix, os.path.join(work, "cut.xlsx"),
                  VELMORA_WINE_START_BOUND=str(START_BOUND_SECONDS)).finish()
        failures += run.failures("the run after a prefix's making was cut short")
    finally:
        end_session(prefix)
    return failures


def main():
    root = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="velmora-sessions-")
    prefix = os.path.join(work, "wine")
    title = "Wine sessions"
    failures = []

    def step(what, check, *arguments):
        return in_turn(title, what, functools.partial(check, *arguments))

    try:
        # The runs in the test's prefix depend each on the session that the
        # ones before them left, and stay in turn.
        failures += step("first runs side by side", first_starts_side_by_side, root, prefix, work)
        if not failures:
            failures += step("runs side by side", side_by_side, root, prefix, work)
            desktops = processes_named(prefix, "explorer.exe")
            # The cut prefix is one of its own, which no other run meets: it
            # is made beside the back-to-back loops, the lightest step (two
            # runs at a time, with the command's own bound on a start). Not
            # beside the first runs or the eight at once, nor the stuck
            # sessions' runs, whose new sessions have the short bound to
            # start in.
            failures += side_by_side_steps(title, [
                [("back-to-back loops", functools.partial(back_to_back_loops, root, prefix, work))],
                [("a prefix's making cut short", functools.partial(cut_prefix_making, root, work))]])
            failures += lasting_desktop(prefix, desktops)
            failures += step("the stopped server", stopped_server, root, prefix, work)
            failures += step("services left without their server", orphaned_services, root, prefix, work)
        else:
            failures += step("a prefix's making cut short", cut_prefix_making, root, work)
    finally:
        end_session(prefix)
        shutil.rmtree(work, ignore_errors=True)
    return report("Wine sessions of ./velmora convert", failures)


if __name__ == "__main__":
    sys.exit(main())
