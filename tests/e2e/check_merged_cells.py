#!/usr/bin/env python3
"""Every example and fixture converted alone to .xlsx and .xls, the
workbooks that tests/support/convert_every_source.py writes once per test
run (each in the locale of the code page the tool chooses for it, a
composite through --composite): no cell that a merged range covers holds a
value, as openpyxl, xlrd (in .xls a covered cell is a blank record, never a
number or an empty text) and LibreOffice's CSV export of the first sheet
find them. A source the tool refuses to lay out (a label DataWindow) has no
workbook to check; any other run that did not save, or that did not happen,
fails the check by the workbook's name.

    check_merged_cells.py <folder of convert_every_source.py sources>
"""
import concurrent.futures
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import convert_every_source  # noqa: E402
from check_report import report  # noqa: E402
from covered_cells import csv_problems, problems_in, xlsx_merges  # noqa: E402
from libreoffice_conversion import convert as libreoffice_convert  # noqa: E402
from progress_lines import Progress  # noqa: E402

import xlrd  # noqa: E402

# What the tool says of a source whose style the library does not lay out.
NOT_LAID_OUT = "which the library does not lay out"


def first_sheet_merges(path):
    if path.lower().endswith(".xls"):
        sheet = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)
        return [(r0, r1 - 1, c0, c1 - 1) for r0, r1, c0, c1 in sheet.merged_cells]
    merges = xlsx_merges(path)
    return next(iter(merges.values()), [])


def check_workbook(path, work, progress):
    """What covered cells hold, as the three readers see them."""
    name = os.path.basename(path)
    progress.step(name, "reading with " + ("xlrd" if name.endswith(".xls") else "openpyxl"))
    try:
        problems = problems_in(path)
    except Exception as error:  # a reader that rejects the file fails the check
        return [f"{name}: the reader rejects it: {error!r}"]
    progress.step(name, "exporting the first sheet with LibreOffice")
    folder = tempfile.mkdtemp(prefix="csv-", dir=work)
    converted = libreoffice_convert(path, folder, "csv")
    if converted.problem:
        problems.append(converted.problem)
    elif converted.output:
        problems += csv_problems(converted.output, first_sheet_merges(path))
    return [f"{name}: {problem}" for problem in problems]


def why_not_checked(name, run):
    """Why a workbook of runs.txt has nothing to check, as a failure; "" for
    a source the tool rightly does not lay out."""
    if run is None:
        return f"{name}: not converted: runs.txt has no run of it"
    if run.startswith("exit ") and not run.startswith("exit 0:"):
        return "" if NOT_LAID_OUT in run else f"{name}: velmora-convert did not save it: {run}"
    return f"{name}: not converted: {run}"


def main():
    folder = os.path.abspath(sys.argv[1])
    try:
        runs = convert_every_source.read_runs(folder)
    except OSError as error:
        return report("merged_cells", [f"no conversions to check in {folder} (the test e2e.convert_every_source "
                                       f"writes them): {error}"])
    names = [name for source in convert_every_source.every_source()
             for name in convert_every_source.source_workbooks(source)]
    work = tempfile.mkdtemp(prefix="velmora-merged-")
    progress = Progress()
    failures = []
    try:
        def check(name):
            run = runs.get(name)
            if run is None or not run.startswith("exit 0:"):
                problems = [why_not_checked(name, run)]
            elif not os.path.isfile(os.path.join(folder, name)):
                problems = [f"{name}: saved, as its run says, but not in {folder}"]
            else:
                problems = check_workbook(os.path.join(folder, name), work, progress)
            problems = [problem for problem in problems if problem]
            progress.done(name, f"{len(problems)} problem(s)" if problems else "ok")
            return problems

        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, (os.cpu_count() or 2) - 2)) as pool:
            for problems in pool.map(check, names):
                failures += problems
        checked = sum(1 for name in names if runs.get(name, "").startswith("exit 0:"))
        print(f"{checked} workbooks of {len(names)} conversions checked")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("merged_cells", failures)


if __name__ == "__main__":
    sys.exit(main())
