"""Converting a workbook with LibreOffice (`soffice --headless --convert-to`),
the check that a reader we did not write opens what we write.

A failed conversion says which of two things happened, with soffice's exit
status and what it printed:
- "LibreOffice rejected the file": soffice ran and said it could not load it;
- "LibreOffice did not start or did not finish": no answer in time, a
  signal, an exit status other than 0, or no converted file; nothing is
  known of the workbook then.

LibreOffice's first start in a new user profile is slow and may end by
asking to be started again (exit status 81) without converting. So the
profile is made once, by the first conversion that needs it, into a
template (~/.velmora-libreoffice-profile, complete when its stamp file is
there), under a file lock that parallel checks share; each conversion then
runs in its own copy of the template, as parallel soffice processes must not
share one profile. A start that asks to be started again is run again once."""
import collections
import fcntl
import os
import shutil
import signal
import subprocess
import tempfile

OFFICE = "/usr/bin/soffice"
TEMPLATE = os.path.expanduser("~/.velmora-libreoffice-profile")
STAMP = "velmora-profile-complete"
# A start under a fully loaded machine takes a few minutes; a hung one must
# not hold the check for longer.
TIMEOUT = 300
# soffice's exit status when it asks to be started again.
RESTART = 81
# What soffice --convert-to prints for a file that it cannot load (a damaged
# package, a file of no format it knows), with exit status 0.
CANNOT_LOAD = "Error: source file could not be loaded"

Conversion = collections.namedtuple("Conversion", "output problem")  # one of them is None
Run = collections.namedtuple("Run", "status printed timed_out")  # status: -N for signal N


def run_office(arguments, timeout):
    """Runs soffice in a process group of its own, so that a start that does
    not finish in time ends with every process it started."""
    process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        printed, _ = process.communicate(timeout=timeout)
        timed_out = False
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        printed, _ = process.communicate()
        timed_out = True
    return Run(process.returncode, printed.decode("utf-8", "replace").strip(), timed_out)


def run_office_in(profile, arguments, timeout):
    """One start with the user profile in `profile`, and a second one if the
    first asks for it."""
    command = [arguments[0], "--headless", "--norestore", "-env:UserInstallation=file://" + profile] + arguments[1:]
    run = run_office(command, timeout)
    if run.status == RESTART and not run.timed_out:
        run = run_office(command, timeout)
    return run


def how_it_ended(run, timeout):
    if run.timed_out:
        return f"no answer within {timeout} s"
    if run.status < 0:
        return f"killed by signal {-run.status}"
    if run.status == RESTART:
        return f"exit status {RESTART}, a request to be started again, twice"
    return f"exit status {run.status}"


def printed_text(run):
    return f"it printed {run.printed!r}" if run.printed else "it printed nothing"


def make_template(office, template, timeout):
    """Makes the template profile by starting soffice once in it; None, or
    what went wrong. The caller holds the lock."""
    shutil.rmtree(template, ignore_errors=True)
    run = run_office_in(template, [office, "--terminate_after_init"], timeout)
    if run.timed_out or run.status != 0 or not os.path.isfile(os.path.join(template, "user",
                                                                           "registrymodifications.xcu")):
        return (f"LibreOffice did not start or did not finish making its user profile in {template} "
                f"({how_it_ended(run, timeout)}; {printed_text(run)})")
    with open(os.path.join(template, STAMP), "w") as stamp:
        stamp.write("made by soffice --terminate_after_init\n")
    return None


def copy_template(office, template, copy, timeout):
    """Copies the template profile to `copy`, making it first if no complete
    one is there; None, or what went wrong."""
    os.makedirs(os.path.dirname(template), exist_ok=True)
    with open(template + ".lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.isfile(os.path.join(template, STAMP)):
            problem = make_template(office, template, timeout)
            if problem:
                return problem
        shutil.copytree(template, copy, symlinks=True, ignore=shutil.ignore_patterns(STAMP))
    return None


def convert(path, folder, target, office=OFFICE, template=TEMPLATE, timeout=TIMEOUT):
    """Converts the file at `path` into `folder` with `--convert-to target`
    ("csv", "xlsx", or such a name followed by ':' and a filter): the
    converted file, or what went wrong."""
    extension = target.split(":")[0]
    output = os.path.join(folder, os.path.splitext(os.path.basename(path))[0] + "." + extension)
    # A file of an earlier conversion must not pass for this one's.
    if os.path.lexists(output):
        os.remove(output)
    scratch = tempfile.mkdtemp(prefix="velmora-libreoffice-")
    try:
        profile = os.path.join(scratch, "profile")
        problem = copy_template(office, template, profile, timeout)
        if problem:
            return Conversion(None, problem)
        run = run_office_in(profile, [office, "--convert-to", target, "--outdir", folder, path], timeout)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if not run.timed_out and run.status == 0 and os.path.isfile(output):
        return Conversion(output, None)
    if not run.timed_out and CANNOT_LOAD in run.printed:
        return Conversion(None, f"LibreOffice rejected the file ({how_it_ended(run, timeout)}; {printed_text(run)})")
    made = "" if run.timed_out or run.status != 0 else f", and made no {os.path.basename(output)}"
    return Conversion(None, f"LibreOffice did not start or did not finish ({how_it_ended(run, timeout)}{made}; "
                            f"{printed_text(run)})")


def why_libreoffice_cannot_open(path, folder):
    """None when LibreOffice converts the workbook to `folder`/<name>.csv (or
    is not installed here), else why it did not."""
    if not os.path.exists(OFFICE):
        return None
    return convert(path, folder, "csv").problem
