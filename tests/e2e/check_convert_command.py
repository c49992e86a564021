#!/usr/bin/env python3
"""The README's command as a newcomer runs it: `./velmora convert`, with no
display of its own, in a Wine prefix of its own that the first run makes.
The first run saves; a run that meets a Wine session started without a
display (where no program gets a window) waits for it to end and saves;
back to back, every run saves. Every other run, one interrupted by Ctrl-C
too, ends with its reason, exits with the conversion's status and leaves
what was at the target as it was. The composite example converts without
--lib, its reports beside it. Names in Japanese and with accents
convert under the code page they ask for, and every line names them in
UTF-8, as the user gave them.
openpyxl and xlrd read what it writes.

    check_convert_command.py <repository root>
"""
import functools
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_reading import read_workbook, read_xls  # noqa: E402
from check_report import report  # noqa: E402
from command_runs import command_environment, end_session  # noqa: E402
from side_by_side import each_alone, in_turn, side_by_side  # noqa: E402

BACK_TO_BACK_RUNS = 20
# A run still going after this waits on something no one will answer. Runs
# take seconds, but the first on a fresh machine may build the tool and start
# Wine under a loaded build: the bound says "hung", not "slow".
HUNG_AFTER_SECONDS = 300
# The first run also makes the Wine prefix: about a minute where 32-bit Wine
# runs through emulation, several on a loaded machine.
FIRST_RUN_HUNG_AFTER_SECONDS = 1200
# An .xls sheet holds 65,536 rows.
XLS_ROWS = 65536


class Hung:
    """What convert() gives for a run that did not end."""
    returncode = None

    def __init__(self, seconds):
        self.stdout = self.stderr = b"(the run did not end within %d s)" % seconds


def convert(root, prefix, arguments, hung_after=HUNG_AFTER_SECONDS):
    """Runs ./velmora convert as a user's shell would."""
    try:
        return subprocess.run([os.path.join(root, "velmora"), "convert"] + arguments, cwd=root, capture_output=True,
                              timeout=hung_after, env=command_environment(prefix))
    except subprocess.TimeoutExpired:
        return Hung(hung_after)


def said(run):
    return (run.stdout + run.stderr).decode("utf-8", "replace")


def check_saved(what, run, output):
    """A run that must save a workbook that openpyxl or xlrd reads with cells."""
    told = said(run)
    if run.returncode != 0 or "saved " + output not in run.stdout.decode("utf-8", "replace"):
        return [f"{what}: exit {run.returncode}: {told}"]
    if b"\r" in run.stdout or b"\r" in run.stderr:
        return [f"{what}: lines end in CR LF: {run.stdout!r}"]
    try:
        sheets = read_xls(output) if output.lower().endswith(".xls") else read_workbook(output)
    except Exception as error:  # a reader that rejects the file fails the run
        return [f"{what}: the reader rejects the workbook: {error!r}"]
    if not sheets or not any(sheets[0].values()):
        return [f"{what}: the workbook has no cells"]
    return []


def wait_for_text(path, text, process):
    """Waits until the file holds `text`; False where the process ended
    first, or nothing came within HUNG_AFTER_SECONDS."""
    deadline = time.monotonic() + HUNG_AFTER_SECONDS
    while text not in open(path, "rb").read():
        if process.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


def wine_loader(prefix):
    """The loader of the prefix's kind, as ./velmora chose it."""
    with open(os.path.join(prefix, "system.reg"), encoding="utf-8", errors="replace") as f:
        win32 = "#arch=win32" in f.read(4096)
    return "/usr/lib/wine/wine" if win32 else "/usr/lib/wine/wine64"


def first_run(root, prefix, work):
    """A newcomer's first conversion: the prefix is made, and the run saves."""
    output = os.path.join(work, "first.xlsx")
    run = convert(root, prefix, [os.path.join(root, "examples", "invoice_aging_report.srd"), output],
                  FIRST_RUN_HUNG_AFTER_SECONDS)
    return check_saved("the first run", run, output)


def session_without_display(root, prefix, work):
    """A program of the prefix started without a display holds its Wine
    session: the conversion's program gets no window in it, so the command
    waits for that session to end and converts in one of its own."""
    env = command_environment(prefix)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8")
    # The first run's lasting session, which has the display, is ended, so
    # that the program below starts the session without one.
    end_session(prefix)
    # Shows a window first (winver's, which it cannot), so that the session's
    # desktop is made without a display; says it runs, then waits for a line
    # on its input: it ends when the test closes that. Its output goes to a
    # file, which Wine's background processes cannot hold up.
    ready_path = os.path.join(work, "holder.out")
    with open(ready_path, "wb") as ready:
        holder = subprocess.Popen([wine_loader(prefix), "cmd", "/c", "winver& echo running& set /p line="],
                                  stdin=subprocess.PIPE, stdout=ready, stderr=subprocess.STDOUT, env=env)
    if not wait_for_text(ready_path, b"running", holder):
        holder.stdin.close()
        holder.wait()
        return [f"the display-less session: the program holding it did not start: "
                f"{open(ready_path, 'rb').read()!r}"]
    output = os.path.join(work, "session.xlsx")
    log_path = os.path.join(work, "session.log")
    failures = []
    with open(log_path, "wb") as log:
        command = subprocess.Popen([os.path.join(root, "velmora"), "convert", "--ignore-exists",
                                    os.path.join(root, "examples", "conference_badges.srd"), output],
                                   cwd=root, stdout=log, stderr=subprocess.STDOUT, env=command_environment(prefix))
        wait_for_text(log_path, b"has no display", command)
        holder.stdin.close()
        try:
            command.wait(timeout=HUNG_AFTER_SECONDS)
        except subprocess.TimeoutExpired:
            command.kill()
            command.wait()
            failures.append(f"the display-less session: the run did not end within {HUNG_AFTER_SECONDS} s")
    holder.wait()
    with open(log_path, "rb") as f:
        told = f.read()
    if failures:
        return failures + [told.decode("utf-8", "replace")]
    if b"has no display" not in told:
        failures.append("the display-less session: the run did not say it waited for the session to end: "
                        + told.decode("utf-8", "replace"))
    run = subprocess.CompletedProcess(command.args, command.returncode, told, b"")
    return failures + check_saved("the display-less session", run, output)


def composite_example(root, prefix, work):
    """The composite example as examples/README.md gives it, without --lib:
    its reports are found beside it, and each free-form or grid one
    becomes a sheet."""
    output = os.path.join(work, "review.xlsx")
    run = convert(root, prefix, [os.path.join("examples", "branch_review.srd"), output])
    failures = check_saved("the composite example", run, output)
    if failures:
        return failures
    sheets = read_workbook(output)
    names = [sheet.name for sheet in sheets]
    if names != ["Sheet1", "Sheet2"] or not sheets[0].find("Beatriz Lomeli") or not sheets[1].find("Sponsorship"):
        failures.append(f"the composite example: sheets {[(s.name, s.values()[:2]) for s in sheets]}, expected the "
                        "staff on Sheet1 and the expenses on Sheet2")
    return failures


def saving_started(folder):
    """True once the library saves into its temporary file beside the target."""
    return any(name.lower().startswith("vlm") and name.lower().endswith(".tmp")
               and os.path.getsize(os.path.join(folder, name)) > 0 for name in os.listdir(folder))


def interrupted(root, prefix, work):
    """Ctrl-C while the workbook is being made, and while it is being saved:
    the command says so and ends as a shell's interrupted command does
    (130), and the workbook already at the output keeps its bytes, with no
    file of the conversion left."""
    source = os.path.join(work, "shipments.srd")
    shutil.copy(os.path.join(root, "tests", "fixtures", "shipment_log_grid.srd"), source)
    rows = os.path.join(work, "rows.tsv")
    with open(rows, "w", newline="") as f:
        f.writelines(f"{n}\tPort {n % 97:02d}\t2024-01-02\t{n}.5\r\n" for n in range(1, 400001))
    failures = []
    # when, what tells the moment has come (given the log and the output's folder)
    moments = [
        ("while the rows are read", lambda log, folder: b"converting under ANSI code page" in log),
        ("while the workbook is saved", lambda log, folder: saving_started(folder)),
    ]
    for number, (when, moment) in enumerate(moments):
        folder = os.path.join(work, f"interrupted{number}")
        os.mkdir(folder)
        output = os.path.join(folder, "earlier.xlsx")
        with open(output, "wb") as f:
            f.write(b"an earlier workbook's bytes")
        failures += interrupted_at(root, prefix, work, f"Ctrl-C {when}", [source, rows, output], moment)
    return failures


def interrupted_at(root, prefix, work, what, paths, moment):
    source, rows, output = paths
    folder = os.path.dirname(output)
    listing = sorted(os.listdir(folder))
    log_path = os.path.join(work, "interrupted.log")
    with open(log_path, "wb") as log:
        # A process group of its own, as a terminal gives a command: Ctrl-C
        # reaches every process of it. Whoever runs this test may ignore
        # Ctrl-C; a terminal's command does not.
        command = subprocess.Popen([os.path.join(root, "velmora"), "convert", "--ignore-exists", "--data", rows,
                                    source, output], cwd=root, stdout=log, stderr=subprocess.STDOUT,
                                   env=command_environment(prefix), start_new_session=True,
                                   preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        deadline = time.monotonic() + HUNG_AFTER_SECONDS
        while not moment(open(log_path, "rb").read(), folder):
            if command.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        if command.poll() is None:
            os.killpg(command.pid, signal.SIGINT)
        try:
            command.wait(timeout=HUNG_AFTER_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(command.pid, signal.SIGKILL)
            command.wait()
            return [f"{what}: the run did not end within {HUNG_AFTER_SECONDS} s"]
    with open(log_path, "rb") as f:
        told = f.read().decode("utf-8", "replace")
    failures = []
    if command.returncode != 130 or "interrupted: the workbook was not written" not in told:
        failures.append(f"{what}: exit {command.returncode} (expected 130), no word of the interruption: {told}")
    with open(output, "rb") as f:
        if f.read() != b"an earlier workbook's bytes":
            failures.append(f"{what}: the earlier workbook changed")
    if sorted(os.listdir(folder)) != listing:
        failures.append(f"{what}: files came or went: {sorted(set(os.listdir(folder)) ^ set(listing))}")
    return failures


def back_to_back(root, prefix, work):
    """The badges, the example that failed most, converted again and again
    into one workbook."""
    failures = []
    output = os.path.join(work, "badges.xlsx")
    source = os.path.join(root, "examples", "conference_badges.srd")
    for number in range(1, BACK_TO_BACK_RUNS + 1):
        run = convert(root, prefix, ["--ignore-exists", source, output])
        failures += check_saved(f"run {number} of {BACK_TO_BACK_RUNS}", run, output)
    return failures


def refusal_paths(root, work):
    """The files the runs that must not save are given, in `work`."""
    return {"source": os.path.join(work, "branch_staff_grid.srd"), "earlier": os.path.join(work, "earlier.xlsx"),
             "earlier_xls": os.path.join(work, "earlier.xls"), "other": os.path.join(work, "other.srd"),
             # A source saved under a workbook's name.
             "renamed": os.path.join(work, "report.xlsx"),
             # More rows than an .xls sheet holds.
             "grid": os.path.join(root, "tests", "fixtures", "shipment_log_grid.srd"),
             "rows": os.path.join(work, "shipments.tsv"), "folder": os.path.join(work, "folder.xlsx"),
             # Rows marked UTF-8 with a Latin-1 byte in the first column's
             # value: the refusal names the file as given and the column as
             # its table does.
             "bad_rows": os.path.join(work, "データ.tsv"),
             "aging": os.path.join(root, "examples", "invoice_aging_report.srd")}


def refusal_cases(root, work):
    """Runs that must not save, their files made in `work`: what,
    arguments, exit status, a text the command must say."""
    files = refusal_paths(root, work)
    shutil.copy(os.path.join(root, "examples", "branch_staff_grid.srd"), files["source"])
    with open(files["earlier"], "wb") as f:
        f.write(b"an earlier workbook's bytes")
    with open(files["earlier_xls"], "wb") as f:
        f.write(b"an earlier .xls workbook's bytes")
    shutil.copy(files["source"], files["other"])
    shutil.copy(files["source"], files["renamed"])
    with open(files["rows"], "w", newline="") as f:
        f.writelines(f"{n}\tPort {n % 97:02d}\t2024-01-02\t{n}.5\r\n" for n in range(1, XLS_ROWS + 2))
    os.mkdir(files["folder"])
    with open(files["bad_rows"], "wb") as f:
        f.write(b"\xef\xbb\xbfM\xfcller\tAcme\t1\t2024-01-02\t2024-02-01\t10.00\t0.00\r\n")
    source, earlier, earlier_xls, other, renamed, grid, rows, folder, bad_rows, aging = (
        files[name] for name in ("source", "earlier", "earlier_xls", "other", "renamed", "grid", "rows", "folder",
                                 "bad_rows", "aging"))
    return [
        ("an existing output without --ignore-exists", [source, earlier], 2, "--ignore-exists"),
        ("no output ending in .xls or .xlsx", ["--ignore-exists", other, source], 3, ".xls or .xlsx"),
        ("a source under a workbook's name as the output", ["--ignore-exists", source, renamed], 3, "report.xlsx"),
        ("a failed conversion over an existing workbook", ["--ignore-exists", "--data", rows, grid, earlier_xls], 2,
         "more rows than this workbook format holds"),
        ("a missing output folder", [source, os.path.join(work, "no", "such", "out.xlsx")], 2,
         "cannot write " + os.path.join(work, "no", "such", "out.xlsx") + ": its folder "
         + os.path.join(work, "no", "such") + " does not exist"),
        ("an output that is a folder", [source, folder], 2, "failed: " + folder + " was not written: "),
        ("--data bytes that are not UTF-8", ["--data", bad_rows, aging, os.path.join(work, "aging.xlsx")], 2,
         bad_rows + ": line 1, column rep_name: its bytes are not UTF-8"),
    ]


def refusal(root, prefix, work, case):
    """One run that must not save, in a folder of its own: it ends with its
    reason, and every file it was given is as it was."""
    what, arguments, status, text = case
    files = refusal_paths(root, work)
    kept = {path: open(path, "rb").read() for path in (files[name] for name in (
        "source", "earlier", "earlier_xls", "other", "renamed", "rows", "bad_rows"))}
    listing = sorted(os.listdir(work))
    failures = []
    run = convert(root, prefix, arguments)
    told = said(run)
    if run.returncode != status:
        failures.append(f"{what}: exit {run.returncode}, expected {status}: {told}")
    if text not in told:
        failures.append(f"{what}: does not say {text!r}: {told}")
    for path, content in kept.items():
        with open(path, "rb") as f:
            if f.read() != content:
                failures.append(f"{what}: {os.path.basename(path)} changed")
    if sorted(os.listdir(work)) != listing or os.listdir(files["folder"]):
        failures.append(f"{what}: files came or went: {sorted(set(os.listdir(work)) ^ set(listing))}")
    return failures


def help_asked(root, prefix, work):
    """Help is asked for, not a wrong command line: the usage, exit 0."""
    failures = []
    for asked in ("--help", "-h"):
        run = convert(root, prefix, [asked])
        if run.returncode != 0 or b"usage: velmora-convert" not in run.stdout:
            failures.append(f"{asked}: exit {run.returncode}, expected 0 with the usage: {said(run)}")
    return failures


def upper_case_xls(root, prefix, work):
    """An upper-case .XLS is the Excel 97-2003 format."""
    failures = []
    source = os.path.join(work, "branch_staff_grid.srd")
    shutil.copy(os.path.join(root, "examples", "branch_staff_grid.srd"), source)
    upper = os.path.join(work, "OUT.XLS")
    run = convert(root, prefix, [source, upper])
    if run.returncode == 0 and open(upper, "rb").read(4) != b"\xd0\xcf\x11\xe0":
        failures.append("OUT.XLS: not a compound file (.xls)")
    else:
        failures += check_saved("OUT.XLS", run, upper)
    return failures


def names_cases(root, work):
    """Names in other scripts, converted with no --codepage: a Japanese
    source into a workbook with a Japanese name (code page 932, in a prefix
    of its own, which this run makes), a French name with accents, and an
    output found under another letter case, their files made in `work`.
    What, arguments, the file written, its sheet's name, a text it holds and
    the run's bound."""
    folder = os.path.join(work, "names")
    os.mkdir(folder)
    staff = os.path.join(folder, "社員リスト.srd")
    shutil.copy(os.path.join(root, "tests", "fixtures", "jp_staff_grid.srd"), staff)
    french = os.path.join(folder, "résumé2.srd")
    shutil.copy(os.path.join(root, "examples", "branch_staff_grid.srd"), french)
    existing = os.path.join(folder, "Out.Xlsx")
    with open(existing, "wb") as f:
        f.write(b"an earlier workbook's bytes")
    return [
        ("a Japanese source and workbook", [staff, os.path.join(folder, "報告.xlsx")], os.path.join(folder, "報告.xlsx"),
         "社員リスト", "佐藤 小梅", FIRST_RUN_HUNG_AFTER_SECONDS),
        ("a French name", [french, os.path.join(folder, "résumé2.xlsx")], os.path.join(folder, "résumé2.xlsx"),
         "résumé2", "Hélène Dubois", HUNG_AFTER_SECONDS),
        ("an output in another letter case", ["--ignore-exists", french, os.path.join(folder, "out.XLSX")], existing,
         "résumé2", "Hélène Dubois", HUNG_AFTER_SECONDS),
    ]


def named(root, prefix, work, case):
    """One of the names' cases, in a folder of its own. Every line is UTF-8
    and names the user's paths, never Wine's."""
    failures = []
    folder = os.path.join(work, "names")
    what, arguments, written, title, text, hung_after = case
    run = convert(root, prefix, arguments, hung_after)
    try:
        told = (run.stdout + run.stderr).decode("utf-8")
    except UnicodeDecodeError as error:
        return [f"{what}: a line is not UTF-8 ({error}): {run.stdout + run.stderr!r}"]
    if "Z:\\" in told:
        failures.append(f"{what}: a path is Wine's: {told}")
    problems = check_saved(what, run, written)
    failures += problems
    if not problems:
        sheet = read_workbook(written)[0]
        if sheet.name != title or not sheet.find(text):
            failures.append(f"{what}: the sheet is {sheet.name!r} with {sheet.values()[:3]}, expected {title!r} "
                            f"with {text!r}")
    if os.path.exists(os.path.join(folder, "out.XLSX")):
        failures.append("a file named out.XLSX beside Out.Xlsx was written")
    return failures


def independent_checks(root, prefix, own_folder):
    """The checks that need no other, each in a folder of its own: those
    that run in the prefix, the longest first (the interruptions convert
    400,000 rows), and the Japanese name's, which runs in a prefix of its own
    that it makes."""
    def check(run, *arguments):
        return functools.partial(run, root, prefix, own_folder(), *arguments)

    def one_per_folder(run, cases_made_in):
        """A check of each case of cases_made_in(folder), each in a folder
        where its files are made."""
        folder = own_folder()
        cases = cases_made_in(folder)
        picked = [(cases[0], folder)]
        for number in range(1, len(cases)):
            folder = own_folder()
            picked.append((cases_made_in(folder)[number], folder))
        return [(case[0], functools.partial(run, root, prefix, folder, case)) for case, folder in picked]

    names = one_per_folder(named, functools.partial(names_cases, root))
    return ([("Ctrl-C", check(interrupted)), ("the composite example", check(composite_example))] + names[1:]
            + one_per_folder(refusal, functools.partial(refusal_cases, root))
            + [("--help and -h", check(help_asked)), ("OUT.XLS", check(upper_case_xls))]), names[0]


def main():
    root = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="velmora-command-")
    prefix = os.path.join(work, "wine")
    failures = []

    def own_folder():
        return tempfile.mkdtemp(dir=work)

    title = "./velmora convert"
    try:
        # Before any other: it makes the prefix.
        failures += in_turn(title, "the first run", functools.partial(first_run, root, prefix, own_folder()))
        if not failures:
            # Alone: it ends the prefix's session and starts one without a
            # display, in which no program started beside it would get a
            # window either.
            failures += in_turn(title, "the display-less session",
                                functools.partial(session_without_display, root, prefix, own_folder()))
            in_the_prefix, japanese = independent_checks(root, prefix, own_folder)
            failures += side_by_side(title, each_alone(in_the_prefix))
            # No other run of the prefix beside the back-to-back runs: each
            # meets the session as the run before it left it, with no program
            # of another in it between them. The Japanese name converts in a
            # prefix of its own, which it makes, and whose session they do not
            # meet: only its code-page question, as it starts, runs in theirs.
            failures += side_by_side(title, [
                [(f"{BACK_TO_BACK_RUNS} runs back to back", functools.partial(back_to_back, root, prefix,
                                                                              own_folder()))], [japanese]])
    finally:
        # The Japanese conversion's prefix too.
        for made in (prefix, prefix + "-ja_JP"):
            end_session(made)
        shutil.rmtree(work, ignore_errors=True)
    return report(title, failures)


if __name__ == "__main__":
    sys.exit(main())
