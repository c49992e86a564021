#!/usr/bin/env python3
"""Converts realistic DataWindow sources with velmora-convert.exe under Wine
(as a PowerScript program calls the library) into .xlsx and .xls workbooks,
and reads each back with openpyxl and xlrd: the values a person reads on the
DataWindow's printed page, in order, and the look the cases ask for.
LibreOffice must open every workbook. A case with a CODEPAGE runs in the
prefix of its locale (ENV); the tool must choose that code page from the
sources alone, as it tells when asked from the default prefix, and a code
page it chooses itself must lose none of their characters. A case's
TOOL_SAYS are texts the tool must print (a source it tells is left out).

    check_conversions.py <cases module> <velmora-convert.exe> <emulator command...>
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from libreoffice_conversion import why_libreoffice_cannot_open  # noqa: E402
from workbook_reading import read_workbook, same  # noqa: E402
from check_report import report  # noqa: E402
from progress_lines import Progress  # noqa: E402

failures = []
# Where the check is, for a run cut at its time bound.
progress = Progress()


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def compare_rows(actual, expected, what):
    if len(actual) != len(expected):
        failures.append(f"{what}: {len(actual)} rows with values, expected {len(expected)}:\n"
                        + "\n".join(f"    {row}" for row in actual))
        return
    for number, (got, want) in enumerate(zip(actual, expected)):
        if len(got) != len(want) or not all(same(a, b) for a, b in zip(got, want)):
            failures.append(f"{what}: row {number + 1} is {got}, expected {want}")


def convert(converter, emulator, work, case, suffix, fixtures):
    output = os.path.join(work, case.NAME + suffix)
    arguments = ["--show-progress", "no", "--ignore-exists"] + list(getattr(case, "OPTIONS", []))
    lib = getattr(case, "LIB", None)
    if lib:
        arguments += ["--lib", windows_path(os.path.join(fixtures, lib))]
    arguments += [windows_path(output)] + [windows_path(os.path.join(fixtures, s)) for s in case.SOURCES]
    env = dict(os.environ, **getattr(case, "ENV", {}))
    run = subprocess.run(emulator + [converter] + arguments, capture_output=True, text=True, timeout=600, env=env)
    if run.returncode != 0:
        failures.append(f"{case.NAME}{suffix}: velmora-convert exited {run.returncode}: {run.stdout} {run.stderr}")
        return None
    # What a case's sources make the tool tell (a source left out, say).
    for text in getattr(case, "TOOL_SAYS", []):
        if text not in run.stdout + run.stderr:
            failures.append(f"{case.NAME}{suffix}: the tool does not say {text!r}: {run.stdout} {run.stderr}")
    said = f"converting under ANSI code page {getattr(case, 'CODEPAGE', 1252)}"
    if said not in run.stdout:
        failures.append(f"{case.NAME}{suffix}: the tool does not say {said!r}: {run.stdout}")
    # The code page the tool chooses itself holds every character the sources show.
    if "--codepage" not in arguments and "have no place in ANSI code page" in run.stderr:
        failures.append(f"{case.NAME}{suffix}: characters are lost under the code page chosen: {run.stderr}")
    return output


def check_code_page_choice(converter, emulator, case, fixtures):
    """The code page the tool chooses for the sources, asked in the default
    prefix (code page 1252), as ./velmora convert asks before it picks the
    prefix to convert in."""
    env = dict(os.environ)
    env.pop("VELMORA_WINE_LOCALE", None)
    arguments = ["--which-codepage", "out.xlsx"] + [windows_path(os.path.join(fixtures, s)) for s in case.SOURCES]
    run = subprocess.run(emulator + [converter] + arguments, capture_output=True, text=True, timeout=600, env=env)
    if run.returncode != 0 or run.stdout.strip() != str(case.CODEPAGE):
        failures.append(f"{case.NAME}: the tool chooses {run.stdout.strip()!r} (exit {run.returncode}, "
                        f"{run.stderr.strip()!r}), expected code page {case.CODEPAGE}")


def main():
    cases_file, converter, emulator = sys.argv[1], sys.argv[2], sys.argv[3:]
    spec = importlib.util.spec_from_file_location("cases", cases_file)
    case = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(case)
    fixtures = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    work = tempfile.mkdtemp(prefix="velmora-e2e-")
    try:
        # A case may convert copies that it makes first (sources that name
        # files by paths that must hold here).
        if hasattr(case, "prepare"):
            case.SOURCES = case.prepare(work, fixtures)
        if hasattr(case, "CODEPAGE") and "--codepage" not in getattr(case, "OPTIONS", []):
            progress.step(case.NAME, "asking the code page")
            check_code_page_choice(converter, emulator, case, fixtures)
        for suffix in (".xlsx", ".xls"):
            what = case.NAME + suffix
            progress.step(what, "converting")
            output = convert(converter, emulator, work, case, suffix, fixtures)
            if output is None:
                continue
            progress.step(what, "reading with " + ("xlrd" if suffix == ".xls" else "openpyxl"))
            try:
                sheets = read_workbook(output)
            except Exception as error:  # a reader that rejects the file fails the case
                failures.append(f"{what}: the reader rejects it: {error!r}")
                continue
            progress.step(what, "opening with LibreOffice")
            libreoffice_problem = why_libreoffice_cannot_open(output, work)
            if libreoffice_problem:
                failures.append(f"{what}: {libreoffice_problem}")
            progress.step(what, "checking the rows and the look")
            expected = case.expected_rows()
            if len(sheets) != len(expected):
                failures.append(f"{what}: {len(sheets)} sheets, expected {len(expected)}")
                continue
            problems = case.check(sheets, suffix)
            if hasattr(case, "check_package"):
                problems += case.check_package(output, sheets, suffix, fixtures)
            for sheet, rows in zip(sheets, expected):
                # None: the case checks a few key cells of that sheet itself.
                if rows is not None:
                    compare_rows(sheet.values(), rows, f"{what} sheet {sheet.name}")
            for problem in problems:
                failures.append(f"{what}: {problem}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report(case.NAME, failures)


if __name__ == "__main__":
    sys.exit(main())
