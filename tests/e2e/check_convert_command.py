#!/usr/bin/env python3
"""The README's command as a newcomer runs it: `./velmora convert`, with no
display of its own, back to back. Every run of a good conversion saves its
workbook; every other run ends with its reason, exits with the conversion's
status and leaves what was at the target as it was. openpyxl and xlrd read
what it writes.

    check_convert_command.py <repository root>
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_reading import read_workbook, read_xls  # noqa: E402
from check_report import report  # noqa: E402

BACK_TO_BACK_RUNS = 20
# A run still going after this waits on something no one will answer. Runs
# take seconds, but the first on a fresh machine may build the tool and start
# Wine under a loaded build: the bound says "hung", not "slow".
HUNG_AFTER_SECONDS = 300


class Hung:
    """What convert() gives for a run that did not end."""
    returncode = None
    stdout = stderr = b"(the run did not end within %d s)" % HUNG_AFTER_SECONDS


def convert(root, arguments):
    """Runs ./velmora convert as a user's shell would, without a display."""
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("VELMORA_WINE_LOCALE", None)
    try:
        return subprocess.run([os.path.join(root, "velmora"), "convert"] + arguments, cwd=root, capture_output=True,
                              timeout=HUNG_AFTER_SECONDS, env=env)
    except subprocess.TimeoutExpired:
        return Hung()


def said(run):
    return (run.stdout + run.stderr).decode("utf-8", "replace")


def back_to_back(root, work):
    """The badges, the example that failed most, converted again and again
    into one workbook."""
    failures = []
    output = os.path.join(work, "badges.xlsx")
    source = os.path.join(root, "examples", "conference_badges.srd")
    for number in range(1, BACK_TO_BACK_RUNS + 1):
        run = convert(root, ["--ignore-exists", source, output])
        told = said(run)
        if run.returncode != 0 or "saved " + output not in run.stdout.decode("utf-8", "replace"):
            failures.append(f"run {number} of {BACK_TO_BACK_RUNS}: exit {run.returncode}: {told}")
            continue
        if b"\r" in run.stdout or b"\r" in run.stderr:
            failures.append(f"run {number}: lines end in CR LF: {run.stdout!r}")
        try:
            sheets = read_workbook(output)
        except Exception as error:  # a reader that rejects the file fails the run
            failures.append(f"run {number}: openpyxl rejects the workbook: {error!r}")
            continue
        if not sheets or not any(sheets[0].values()):
            failures.append(f"run {number}: the workbook has no cells")
    return failures


def refusals_and_failures(root, work):
    """Runs that must not save: each ends with its reason, and every file it
    was given is as it was."""
    failures = []
    source = os.path.join(work, "branch_staff_grid.srd")
    shutil.copy(os.path.join(root, "examples", "branch_staff_grid.srd"), source)
    earlier = os.path.join(work, "earlier.xlsx")
    with open(earlier, "wb") as f:
        f.write(b"an earlier workbook's bytes")
    other = os.path.join(work, "other.srd")
    shutil.copy(source, other)
    # A source saved under a workbook's name.
    renamed = os.path.join(work, "report.xlsx")
    shutil.copy(source, renamed)
    # what, arguments, exit status, a text the command must say
    cases = [
        ("an existing output without --ignore-exists", [source, earlier], 2, "--ignore-exists"),
        ("no output ending in .xls or .xlsx", ["--ignore-exists", other, source], 3, ".xls or .xlsx"),
        ("a source under a workbook's name as the output", ["--ignore-exists", source, renamed], 3, "report.xlsx"),
    ]
    kept = {path: open(path, "rb").read() for path in (source, earlier, other, renamed)}
    for what, arguments, status, text in cases:
        run = convert(root, arguments)
        told = said(run)
        if run.returncode != status:
            failures.append(f"{what}: exit {run.returncode}, expected {status}: {told}")
        if text not in told:
            failures.append(f"{what}: does not say {text!r}: {told}")
        for path, content in kept.items():
            with open(path, "rb") as f:
                if f.read() != content:
                    failures.append(f"{what}: {os.path.basename(path)} changed")
    # An upper-case .XLS is the Excel 97-2003 format.
    upper = os.path.join(work, "OUT.XLS")
    run = convert(root, [source, upper])
    if run.returncode != 0:
        failures.append(f"OUT.XLS: exit {run.returncode}: {said(run)}")
    elif open(upper, "rb").read(4) != b"\xd0\xcf\x11\xe0":
        failures.append("OUT.XLS: not a compound file (.xls)")
    else:
        try:
            if not read_xls(upper)[0].values():
                failures.append("OUT.XLS: xlrd reads no cells")
        except Exception as error:  # a reader that rejects the file fails the case
            failures.append(f"OUT.XLS: xlrd rejects it: {error!r}")
    return failures


def main():
    root = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="velmora-command-")
    failures = []
    try:
        failures += refusals_and_failures(root, work)
        failures += back_to_back(root, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("./velmora convert", failures)


if __name__ == "__main__":
    sys.exit(main())
