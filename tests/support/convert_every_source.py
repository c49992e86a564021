#!/usr/bin/python3
"""Converts every example and fixture to .xlsx and .xls with one build, or
compares two such sets of workbooks: a change that must not change what the
library writes (a restructuring, a renaming) is checked by converting with
the build before it and the build after it, and comparing.

    convert_every_source.py convert <build dir> <output folder>
    convert_every_source.py again <build dir> <output folder>
    convert_every_source.py compare <folder before> <folder after>

`convert` converts each end-to-end case (tests/e2e/*_case.py, with its own
sources, options and locale) and each source of examples/ and
tests/fixtures/ alone (a composite through --composite, in the locale of the
code page the tool chooses for it), and notes each run's exit status and
output in runs.txt (`again` runs once more those of a folder that did not
save); Today() and Now() are one fixed moment in every run (the runtime
stand-in's PBRT_FIXED_CLOCK). `compare` compares the two folders' runs and
workbooks: .xlsx member by member (the creation and modification times of
docProps/core.xml aside), .xls byte for byte. The tests' Wine prefixes must
exist (./velmora setup).
"""
import concurrent.futures
import importlib.util
import io
import os
import re
import subprocess
import sys
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
RUN_UNDER_WINE = os.path.join(ROOT, "tests", "support", "run_under_wine.sh")
# Code pages with a test prefix, and the locale that prefix has.
LOCALES = {1252: None, 936: "zh_CN.UTF-8", 932: "ja_JP.UTF-8", 949: "ko_KR.UTF-8", 950: "zh_TW.UTF-8"}
FORMATS = (".xlsx", ".xls")
FIXED_CLOCK = "2026-01-02 03:04:05"
# The cases import their checkers' helpers.
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def source_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le", "replace")
    return data.decode("utf-8", "replace")


class Runner:
    def __init__(self, build):
        self.converter = os.path.join(build, "bin", "velmora-convert.exe")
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
        env = dict(os.environ)
        env.pop("VELMORA_WINE_LOCALE", None)
        # Today() and Now() print one moment in every run, so that two builds'
        # workbooks of a report that prints its date can be the same.
        env["PBRT_FIXED_CLOCK"] = FIXED_CLOCK
        if locale:
            env["VELMORA_WINE_LOCALE"] = locale
        return subprocess.run(self.emulator + [self.converter] + arguments, capture_output=True, timeout=900,
                              env=env)

    def code_page(self, sources):
        """The code page the tool converts the sources under, or what it said
        instead."""
        run = self.run(["--which-codepage", "out.xlsx"] + [windows_path(s) for s in sources])
        text = run.stdout.decode("ascii", "replace").strip()
        if run.returncode == 0 and text.isdigit():
            return int(text)
        told = (run.stdout + run.stderr).decode("utf-8", "replace")
        return f"none: exit {run.returncode}: {' '.join(told.split())}"


def case_jobs(runner, output):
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
        for suffix in FORMATS:
            target = os.path.join(output, "case." + case.NAME + suffix)
            jobs.append((os.path.basename(target), options + [windows_path(target)] + paths, locale))
    return jobs


def source_jobs(runner, output):
    """Each example and fixture alone."""
    sources = []
    for folder in (os.path.join(ROOT, "examples"), FIXTURES):
        for parent, _, names in os.walk(folder):
            sources += [os.path.join(parent, n) for n in sorted(names) if n.endswith(".srd")]
    lib = ";".join(windows_path(f) for f in (FIXTURES, os.path.join(ROOT, "examples")))
    jobs = []
    for source in sources:
        name = os.path.relpath(source, ROOT).replace("/", "__")
        options = ["--show-progress", "no", "--ignore-exists", "--lib", lib]
        if re.search(r"processing\s*=\s*5\b", source_text(source)):
            options.append("--composite")
        code_page = runner.code_page([source])
        if code_page not in LOCALES:
            jobs.append((name, None, f"no test prefix for code page {code_page}"))
            continue
        for suffix in FORMATS:
            target = os.path.join(output, "source." + name + suffix)
            jobs.append((os.path.basename(target), options + [windows_path(target), windows_path(source)],
                         LOCALES[code_page]))
    return jobs


def convert(build, output, again=False):
    os.makedirs(output, exist_ok=True)
    runner = Runner(os.path.abspath(build))
    jobs = case_jobs(runner, output) + source_jobs(runner, output)
    results = {}
    if again:
        # Only the runs that did not save: a run that a loaded machine or
        # another run's Wine ended tells nothing of the build.
        results = read_runs(output)
        jobs = [job for job in jobs if not results.get(job[0], "").startswith("exit 0:")]

    def run(job):
        name, arguments, locale = job
        if arguments is None:
            return name, "skipped: " + locale
        done = runner.run(arguments, locale)
        told = (done.stdout + done.stderr).decode("utf-8", "replace").replace("\r", "")
        # Two trees' runs (a change's before and after) name their own sources.
        told = told.replace(windows_path(output), "<out>").replace(windows_path(ROOT), "<root>")
        told = re.sub(r"\s+", " ", told).strip()
        return name, f"exit {done.returncode}: {told}"

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, (os.cpu_count() or 2) - 2)) as pool:
        results.update(pool.map(run, jobs))
    with open(os.path.join(output, "runs.txt"), "w", encoding="utf-8") as f:
        for name, result in sorted(results.items()):
            f.write(f"{name}\t{result}\n")
    print(f"{len(jobs)} conversions into {output}")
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
    if len(sys.argv) != 4 or sys.argv[1] not in ("convert", "again", "compare"):
        print(__doc__, file=sys.stderr)
        return 2
    if sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3])
    return convert(sys.argv[2], sys.argv[3], again=sys.argv[1] == "again")


if __name__ == "__main__":
    sys.exit(main())
