#!/usr/bin/env python3
"""A stop is a stop: `./velmora convert` stopped by TERM, HUP, INT or KILL
sent to its process alone (as a script, a scheduler or a supervisor stops
it) in the middle of a long conversion ends that conversion. Long after the
conversion would have ended, the workbook already at the output keeps its
bytes, no program of the stopped run is left, and nothing came beside the
output; a conversion started beside them, in the same Wine prefix, saves.
The command says so in one line and exits with 128 + the signal's number
(a killed command says nothing: it is gone). A conversion's program killed
under the command is a failure said in one line. And the edges beside
them: --which-codepage, names Wine cannot open, folders that cannot take
the workbook. Runs in a Wine prefix of its own.

    check_convert_stops.py <repository root>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_report import report  # noqa: E402
from command_runs import command_environment, end_session  # noqa: E402
from workbook_reading import read_workbook  # noqa: E402

# A run that has not ended by then waits on something no one will answer.
HUNG_AFTER_SECONDS = 900
# Rows enough for the conversion to last well beyond the moment it is stopped.
LONG_ROWS = 300000
EARLIER = b"an earlier workbook's bytes"
# What bash says of a job that a signal ended: never for the user.
BASH_WORDS = (b"Killed", b"Terminated", b"Hangup", b": line ")


def say(text):
    print(text, flush=True)


def velmora(root):
    return os.path.join(root, "velmora")


def start(root, prefix, arguments, log_path):
    """./velmora convert as a script starts it: SIGINT as a terminal's
    command has it, whatever whoever runs this test does with it."""
    log = open(log_path, "wb")
    try:
        return subprocess.Popen([velmora(root), "convert"] + arguments, cwd=root, stdout=log,
                                stderr=subprocess.STDOUT, env=command_environment(prefix),
                                preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    finally:
        log.close()


def finish(command, what):
    try:
        command.wait(timeout=HUNG_AFTER_SECONDS)
        return []
    except subprocess.TimeoutExpired:
        command.kill()
        command.wait()
        return [f"{what}: the run did not end within {HUNG_AFTER_SECONDS} s"]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def wait_for(condition, command):
    """True once condition() holds; False where the command ended first."""
    deadline = time.monotonic() + HUNG_AFTER_SECONDS
    while not condition():
        if command.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.1)
    return True


def programs_writing(output):
    """Processes whose command line names the output's folder, which is the
    run's own: its shells and its programs."""
    wanted = os.path.basename(os.path.dirname(output)).encode()
    found = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            if wanted in read(f"/proc/{name}/cmdline"):
                found.append(int(name))
        except OSError:
            continue
    return found


def long_conversion(root, work):
    """A source and rows whose conversion lasts."""
    source = os.path.join(work, "shipments.srd")
    shutil.copy(os.path.join(root, "tests", "fixtures", "shipment_log_grid.srd"), source)
    rows = os.path.join(work, "rows.tsv")
    with open(rows, "w", newline="") as f:
        f.writelines(f"{n}\tPort {n % 97:02d}\t2024-01-02\t{n}.5\r\n" for n in range(1, LONG_ROWS + 1))
    return source, rows


def converting(log_path):
    return lambda: b"converting under ANSI code page" in read(log_path)


def stops(root, prefix, work, source, rows):
    """Each signal sent to a run of its own while it converts, and a run
    beside them that is left alone."""
    runs = {}
    for name in ("TERM", "HUP", "INT", "KILL", "beside"):
        folder = os.path.join(work, "stop-" + name)
        os.mkdir(folder)
        output = os.path.join(folder, "earlier.xlsx")
        with open(output, "wb") as f:
            f.write(EARLIER)
        log_path = os.path.join(work, f"stop-{name}.log")
        command = start(root, prefix, ["--ignore-exists", "--data", rows, source, output], log_path)
        runs[name] = (command, output, log_path, sorted(os.listdir(folder)))
    failures = []
    for name, (command, output, log_path, _) in runs.items():
        if name == "beside":
            continue
        if not wait_for(converting(log_path), command):
            failures.append(f"SIG{name}: the run ended before it converted: {read(log_path)!r}")
            continue
        say(f"sending SIG{name} to the command's process")
        command.send_signal(getattr(signal, "SIG" + name))
    for name, (command, _, _, _) in runs.items():
        failures += finish(command, name)
    # The run beside them took as long as each stopped one would have.
    say("the run beside the stopped ones has ended; waiting a while longer")
    time.sleep(20)
    for name, (command, output, log_path, listing) in runs.items():
        told = read(log_path)
        what = "the run beside" if name == "beside" else f"SIG{name}"
        if name == "beside":
            if command.returncode != 0 or b"saved " not in told:
                failures.append(f"{what}: exit {command.returncode}: {told!r}")
            else:
                try:
                    if not read_workbook(output):
                        failures.append(f"{what}: the workbook has no sheet")
                except Exception as error:  # a reader that rejects the file fails the run
                    failures.append(f"{what}: openpyxl rejects the workbook: {error!r}")
            continue
        expected = 128 + getattr(signal, "SIG" + name)
        if command.returncode not in (expected, -getattr(signal, "SIG" + name)):
            failures.append(f"{what}: exit {command.returncode}, expected {expected}: {told!r}")
        lines = [line for line in told.splitlines() if b"interrupted" in line]
        if name == "KILL":
            if lines:
                failures.append(f"{what}: a killed command said something after all: {told!r}")
        elif len(lines) != 1 or b"the workbook was not written (SIG" + name.encode() + b")" not in lines[0]:
            failures.append(f"{what}: not one line saying the workbook was not written: {told!r}")
        if any(word in told for word in BASH_WORDS):
            failures.append(f"{what}: bash's own words reached the user: {told!r}")
        if read(output) != EARLIER:
            failures.append(f"{what}: the earlier workbook changed")
        folder = os.path.dirname(output)
        if sorted(os.listdir(folder)) != listing:
            failures.append(f"{what}: files came or went beside the output: "
                            f"{sorted(set(os.listdir(folder)) ^ set(listing))}")
        left = programs_writing(output)
        if left:
            failures.append(f"{what}: processes of the stopped run are left: {left}")
    return failures


def killed_program(root, prefix, work, source, rows):
    """The conversion's program killed under the command: a failure in one
    line that names the signal."""
    folder = os.path.join(work, "killed")
    os.mkdir(folder)
    output = os.path.join(folder, "earlier.xlsx")
    with open(output, "wb") as f:
        f.write(EARLIER)
    log_path = os.path.join(work, "killed.log")
    command = start(root, prefix, ["--ignore-exists", "--data", rows, source, output], log_path)
    failures = []

    def program():
        found = []
        for pid in programs_writing(output):
            try:
                if b"velmora-convert.exe" in read(f"/proc/{pid}/cmdline"):
                    found.append(pid)
            except OSError:
                continue
        return found

    if wait_for(lambda: converting(log_path)() and program(), command):
        say("killing the conversion's program")
        for pid in program():
            os.kill(pid, signal.SIGKILL)
    failures += finish(command, "the killed program")
    told = read(log_path)
    if command.returncode != 2 or b"ended by SIGKILL" not in told:
        failures.append(f"the killed program: exit {command.returncode} (expected 2), no line naming SIGKILL: "
                        f"{told!r}")
    if any(word in told for word in BASH_WORDS):
        failures.append(f"the killed program: bash's own words reached the user: {told!r}")
    if read(output) != EARLIER:
        failures.append("the killed program: the earlier workbook changed")
    return failures


def read_only_folder(work):
    """A folder on a file system mounted read-only; None where none can be
    mounted here."""
    folder = os.path.join(work, "read-only")
    os.mkdir(folder)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=1m", "tmpfs", folder], capture_output=True)
    return folder if done.returncode == 0 else None


def edges(root, prefix, work):
    """The command's edges, a run each: (what, arguments, status, a text its
    output must hold, the file it must not write)."""
    example = os.path.join(root, "examples", "invoice_aging_report.srd")
    quoted = os.path.join(work, 'q"uote.srd')
    asked = os.path.join(work, "a?b.srd")
    for copy in (quoted, asked):
        shutil.copy(example, copy)
    read_only = read_only_folder(work)
    cases = [
        ("--which-codepage", ["--which-codepage", example, os.path.join(work, "x.xlsx")], 0, b"\n1252\n",
         os.path.join(work, "x.xlsx")),
        ("a source named with a quote", [quoted, os.path.join(work, "q.xlsx")], 2,
         b"holds the character \"", os.path.join(work, "q.xlsx")),
        ("a source named with a question mark", [asked, os.path.join(work, "a.xlsx")], 2,
         b"holds the character ?", os.path.join(work, "a.xlsx")),
        ("an output named with quotes", [example, os.path.join(work, 'out "q" ?.xlsx')], 2,
         b"holds the character \"", os.path.join(work, 'out "q" ?.xlsx')),
        ("an output in a folder that does not exist", [example, os.path.join(work, "none", "out.xlsx")], 2,
         b"its folder " + os.path.join(work, "none").encode() + b" does not exist", os.path.join(work, "none")),
    ]
    if read_only:
        cases.append(("an output on a read-only file system", [example, os.path.join(read_only, "out.xlsx")], 2,
                      b"is on a read-only file system", os.path.join(read_only, "out.xlsx")))
    failures = []
    if not read_only:
        # Mounting needs the right to (root, in the machine's own namespace).
        say("no read-only file system could be mounted here: that case is not run")
    try:
        for what, arguments, status, text, unwritten in cases:
            say(f"running: {what}")
            done = subprocess.run([velmora(root), "convert"] + arguments, cwd=root, capture_output=True,
                                  timeout=HUNG_AFTER_SECONDS, env=command_environment(prefix))
            told = b"\n" + done.stdout + done.stderr
            if done.returncode != status or text not in told:
                failures.append(f"{what}: exit {done.returncode} (expected {status}), without {text!r}: {told!r}")
            if status != 0 and len([line for line in told.splitlines() if line.strip()]) != 1:
                failures.append(f"{what}: not one line: {told!r}")
            if b"cannot open the file" in told or b"Could not create" in told:
                failures.append(f"{what}: the library or the tool was left to find out: {told!r}")
            if b"ninja: no work to do" in told or b"Re-checking globbed" in told:
                failures.append(f"{what}: the build's lines with nothing to build: {told!r}")
            if os.path.exists(unwritten):
                failures.append(f"{what}: {unwritten} was written")
    finally:
        if read_only:
            subprocess.run(["umount", read_only], capture_output=True)
    return failures


def main():
    root = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="velmora-stops-")
    prefix = os.path.join(work, "wine")
    failures = []
    try:
        # The first run makes the prefix, alone: runs side by side would
        # each wait for it.
        failures += edges(root, prefix, work)
        source, rows = long_conversion(root, work)
        failures += stops(root, prefix, work, source, rows)
        failures += killed_program(root, prefix, work, source, rows)
    finally:
        end_session(prefix)
        shutil.rmtree(work, ignore_errors=True)
    return report("stopping ./velmora convert", failures)


if __name__ == "__main__":
    sys.exit(main())
