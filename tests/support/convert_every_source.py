#!/usr/bin/python3
"""Converts every example and fixture to .xlsx and .xls with one build, or
compares two such sets of workbooks: a change that must not change what the
library writes (a restructuring, a renaming) is checked by converting with
the build before it and the build after it, and comparing. The suite's
checks of every source read the workbooks that `sources` writes into the
build tree once per test run (the test e2e.convert_every_source).

    convert_every_source.py convert <build dir> <output folder>
    convert_every_source.py sources <build dir> <output folder>
    convert_every_source.py again <build dir> <output folder>
    convert_every_source.py compare <folder before> <folder after>

`convert` converts each end-to-end case (tests/e2e/*_case.py, with its own
sources, options and locale) and each source of examples/ and
tests/fixtures/ alone (a composite through --composite, in the locale of the
code page the tool chooses for it, which each source's work asks first);
`sources` converts only the sources alone. Both note each run's exit status
and output in runs.txt (`again` runs once more those of a folder that did
not save), and print a line as each step of a source starts and as the
source is done; Today() and Now() are one fixed moment in every run (the
runtime stand-in's PBRT_FIXED_CLOCK). `compare` compares the two folders'
runs and workbooks: .xlsx member by member (the creation and modification
times of docProps/core.xml aside), .xls byte for byte. The tests' Wine
prefixes must exist (./velmora setup).
"""
import concurrent.futures
import importlib.util
import io
import os
import re
import subprocess
import sys
import time
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
RUN_UNDER_WINE = os.path.join(ROOT, "tests", "support", "run_under_wine.sh")
# Code pages with a test prefix, and the locale that prefix has.
LOCALES = {1252: None, 936: "zh_CN.UTF-8", 932: "ja_JP.UTF-8", 949: "ko_KR.UTF-8", 950: "zh_TW.UTF-8"}
FORMATS = (".xlsx", ".xls")
FIXED_CLOCK = "2026-01-02 03:04:05"
# One run's bound: a conversion takes seconds, minutes under a loaded machine;
# one that has not ended by then has hung.
RUN_BOUND = 900
# The cases import their checkers' helpers.
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from progress_lines import Progress  # noqa: E402


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def source_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le", "replace")
    return data.decode("utf-8", "replace")


class Runner:
    def __init__(self, build, output):
        self.converter = os.path.join(build, "bin", "velmora-convert.exe")
        self.output = output
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            cache = f.read()
        # The build's own emulator command: run_under_wine.sh, its loader and prefix.
        toolchain = re.search(r"^CMAKE_TOOLCHAIN_FILE:\w+=(.*)$", cache, re.M).group(1)
        loader = "/usr/lib/wine/wine" if "i686" in os.path.basename(toolchain) else "/usr/lib/wine/wine64"
        prefix = re.search(r"^VELMORA_WINEPREFIX:\w+=(.*)$", cache, re.M).group(1)
        if not os.path.isfile(os.path.join(prefix, "system.reg")):
            raise SystemExit(f"no Wine prefix {prefix}: ./velmora setup makes it")
        self.emulator = [RUN_UNDER_WINE, loader, prefix]

    def run(self, arguments, locale=None):
        """The run's exit status and what it printed, or None and why it had
        no end."""
        env = dict(os.environ)
        env.pop("VELMORA_WINE_LOCALE", None)
        # Today() and Now() print one moment in every run, so that two builds'
        # workbooks of a report that prints its date can be the same.
        env["PBRT_FIXED_CLOCK"] = FIXED_CLOCK
        if locale:
            env["VELMORA_WINE_LOCALE"] = locale
        try:
            done = subprocess.run(self.emulator + [self.converter] + arguments, capture_output=True, timeout=RUN_BOUND,
                                  env=env)
        except subprocess.TimeoutExpired:
            return None, f"no end within {RUN_BOUND} s"
        return done.returncode, (done.stdout + done.stderr).decode("utf-8", "replace")

    def convert(self, arguments, locale):
        """One conversion's line of runs.txt."""
        status, told = self.run(arguments, locale)
        if status is None:
            return "failed: " + told
        told = told.replace("\r", "")
        # Two trees' runs (a change's before and after) name their own sources.
        told = told.replace(windows_path(self.output), "<out>").replace(windows_path(ROOT), "<root>")
        told = re.sub(r"\s+", " ", told).strip()
        return f"exit {status}: {told}"

    def code_page(self, sources):
        """The code page the tool converts the sources under, or what it said
        instead. Asked in the default prefix, as ./velmora convert asks."""
        status, told = self.run(["--which-codepage", "out.xlsx"] + [windows_path(s) for s in sources])
        if status == 0 and told.strip().isdigit():
            return int(told.strip())
        return f"none: {'exit ' + str(status) if status is not None else 'no answer'}: {' '.join(told.split())}"


class CaseJob:
    """An end-to-end case's conversions, as its checker runs them."""

    def __init__(self, label, locale, runs):
        self.label = label
        self.locale = locale
        self.runs = runs  # (workbook name, arguments)
        self.names = [name for name, _ in runs]

    def run(self, runner, progress, names):
        results = {}
        for name, arguments in self.runs:
            if name in names:
                progress.step(self.label, "converting to " + name)
                results[name] = runner.convert(arguments, self.locale)
        return results


class SourceJob:
    """A source alone, in the prefix of the code page the tool chooses for
    it: asked first, by this job, so that the sources' questions run side
    by side like their conversions."""

    def __init__(self, label, source, options, output):
        self.label = label
        self.source = source
        self.options = options
        self.names = source_workbooks(label)
        self.targets = [(name, os.path.join(output, name)) for name in self.names]

    def run(self, runner, progress, names):
        progress.step(self.label, "asking the code page")
        code_page = runner.code_page([self.source])
        if code_page not in LOCALES:
            return {name: f"skipped: no test prefix for code page {code_page}" for name in self.names if name in names}
        results = {}
        for name, target in self.targets:
            if name in names:
                progress.step(self.label, f"converting to {os.path.splitext(name)[1]} under code page {code_page}")
                arguments = self.options + [windows_path(target), windows_path(self.source)]
                results[name] = runner.convert(arguments, LOCALES[code_page])
        return results


def case_jobs(output):
    """Each end-to-end case's conversions, as its checker runs them."""
    jobs = []
    # The cases name their files from the tests' folder, as their checker does.
    tests = os.path.join(ROOT, "tests")
    folder = os.path.join(tests, "e2e")
    for name in sorted(os.listdir(folder)):
        if not name.endswith("_case.py"):
            continue
        spec = importlib.util.spec_from_file_location(name[:-3], os.path.join(folder, name))
        case = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(case)
        sources = list(case.SOURCES)
        if hasattr(case, "prepare"):
            # Prepared copies sit at the same place in every run, so that
            # nothing of a scratch path reaches the workbooks.
            work = os.path.join(output, "prepared", case.NAME)
            os.makedirs(work, exist_ok=True)
            sources = case.prepare(work, tests)
        options = ["--show-progress", "no", "--ignore-exists"] + list(getattr(case, "OPTIONS", []))
        if getattr(case, "LIB", None):
            options += ["--lib", windows_path(os.path.join(tests, case.LIB))]
        paths = [windows_path(os.path.join(tests, s)) for s in sources]
        locale = getattr(case, "ENV", {}).get("VELMORA_WINE_LOCALE")
        runs = []
        for suffix in FORMATS:
            target = os.path.join(output, "case." + case.NAME + suffix)
            runs.append((os.path.basename(target), options + [windows_path(target)] + paths))
        jobs.append(CaseJob("case " + case.NAME, locale, runs))
    return jobs


def every_source():
    """Each example and fixture, by its path from the project's root."""
    sources = []
    for folder in (os.path.join(ROOT, "examples"), FIXTURES):
        for parent, folders, names in os.walk(folder):
            folders.sort()
            sources += [os.path.relpath(os.path.join(parent, n), ROOT) for n in sorted(names) if n.endswith(".srd")]
    return sources


def source_workbooks(label):
    """The names of the workbooks of a source, given by its path from the
    project's root."""
    return ["source." + label.replace("/", "__") + suffix for suffix in FORMATS]


def source_jobs(output):
    """Each example and fixture alone."""
    lib = ";".join(windows_path(f) for f in (FIXTURES, os.path.join(ROOT, "examples")))
    jobs = []
    for label in every_source():
        source = os.path.join(ROOT, label)
        options = ["--show-progress", "no", "--ignore-exists", "--lib", lib]
        if re.search(r"processing\s*=\s*5\b", source_text(source)):
            options.append("--composite")
        jobs.append(SourceJob(label, source, options, output))
    return jobs


def convert(build, output, cases=True, again=False):
    os.makedirs(output, exist_ok=True)
    runner = Runner(os.path.abspath(build), output)
    jobs = (case_jobs(output) if cases else []) + source_jobs(output)
    runs = os.path.join(output, "runs.txt")
    results = {}
    if again:
        # Only the runs that did not save: a run that a loaded machine or
        # another run's Wine ended tells nothing of the build.
        results = read_runs(output)
        wanted = {name for name, result in results.items() if not result.startswith("exit 0:")}
    else:
        wanted = {name for job in jobs for name in job.names}
        # Nothing of an earlier run passes for this one's, a run cut short included.
        for name in wanted | {"runs.txt"}:
            if os.path.lexists(os.path.join(output, name)):
                os.remove(os.path.join(output, name))
    jobs = [job for job in jobs if wanted.intersection(job.names)]
    progress = Progress()

    def run(job):
        started = time.monotonic()
        done = job.run(runner, progress, wanted)
        outcome = ", ".join(f"{os.path.splitext(name)[1]} {result.split(':')[0]}" for name, result in done.items())
        progress.done(job.label, f"{outcome} ({time.monotonic() - started:.0f} s)")
        return done

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, (os.cpu_count() or 2) - 2)) as pool:
        for done in pool.map(run, jobs):
            results.update(done)
    with open(runs + ".part", "w", encoding="utf-8") as f:
        for name, result in sorted(results.items()):
            f.write(f"{name}\t{result}\n")
    os.replace(runs + ".part", runs)
    unsaved = sum(1 for name in wanted if not results.get(name, "").startswith("exit 0:"))
    print(f"{len(wanted)} conversions into {output}, {unsaved} of them not saved (runs.txt says why)", flush=True)
    return 0


CORE_TIMES = re.compile(rb"(<dcterms:(?:created|modified)[^>]*>)[^<]*(</dcterms:(?:created|modified)>)")


def xlsx_members(path):
    with zipfile.ZipFile(path) as book:
        members = {info.filename: book.read(info) for info in book.infolist()}
    if "docProps/core.xml" in members:
        members["docProps/core.xml"] = CORE_TIMES.sub(rb"\1\2", members["docProps/core.xml"])
    return members


def differences(before, after):
    if before.endswith(".xlsx"):
        a, b = xlsx_members(before), xlsx_members(after)
        if a.keys() != b.keys():
            return [f"members {sorted(a)} against {sorted(b)}"]
        return [f"{member} differs" for member in sorted(a) if a[member] != b[member]]
    with open(before, "rb") as f, open(after, "rb") as g:
        return [] if f.read() == g.read() else ["bytes differ"]


def read_runs(folder):
    with io.open(os.path.join(folder, "runs.txt"), encoding="utf-8") as f:
        return dict(line.rstrip("\n").split("\t", 1) for line in f if "\t" in line)


def compare(before, after):
    runs_before, runs_after = read_runs(before), read_runs(after)
    problems = []
    for name in sorted(set(runs_before) | set(runs_after)):
        if runs_before.get(name) != runs_after.get(name):
            problems.append(f"{name}: {runs_before.get(name)!r} against {runs_after.get(name)!r}")
            continue
        a, b = os.path.join(before, name), os.path.join(after, name)
        if os.path.exists(a) != os.path.exists(b):
            problems.append(f"{name}: written on one side only")
        elif os.path.exists(a):
            problems += [f"{name}: {d}" for d in differences(a, b)]
    compared = sum(1 for name in runs_before if os.path.exists(os.path.join(before, name)))
    for problem in problems:
        print("DIFFERS:", problem)
    print(f"{len(runs_before)} runs, {compared} workbooks compared: "
          f"{'the same' if not problems else str(len(problems)) + ' difference(s)'}")
    return 1 if problems else 0


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("convert", "sources", "again", "compare"):
        print(__doc__, file=sys.stderr)
        return 2
    if sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3])
    return convert(sys.argv[2], sys.argv[3], cases=sys.argv[1] != "sources", again=sys.argv[1] == "again")


if __name__ == "__main__":
    sys.exit(main())
