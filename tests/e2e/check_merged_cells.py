#!/usr/bin/env python3
"""Every example and fixture converted alone to .xlsx and .xls, as
tests/support/convert_every_source.py converts them (each in the locale of
the code page the tool chooses for it, a composite through --composite):
no cell that a merged range covers holds a value, as openpyxl, xlrd (in
.xls a covered cell is a blank record, never a number or an empty text)
and LibreOffice's CSV export of the first sheet find them. A source the
tool refuses to lay out (a label DataWindow) has no workbook to check.

    check_merged_cells.py <build dir>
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

import xlrd  # noqa: E402

# What the tool says of a source whose style the library does not lay out.
NOT_LAID_OUT = "which the library does not lay out"


def first_sheet_merges(path):
    if path.lower().endswith(".xls"):
        sheet = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)
        return [(r0, r1 - 1, c0, c1 - 1) for r0, r1, c0, c1 in sheet.merged_cells]
    merges = xlsx_merges(path)
    return next(iter(merges.values()), [])


def check_workbook(path, work):
    """What covered cells hold, as the three readers see them."""
    name = os.path.basename(path)
    try:
        problems = problems_in(path)
    except Exception as error:  # a reader that rejects the file fails the check
        return [f"{name}: the reader rejects it: {error!r}"]
    folder = tempfile.mkdtemp(prefix="csv-", dir=work)
    converted = libreoffice_convert(path, folder, "csv")
    if converted.problem:
        problems.append(converted.problem)
    elif converted.output:
        problems += csv_problems(converted.output, first_sheet_merges(path))
    return [f"{name}: {problem}" for problem in problems]


def main():
    build = os.path.abspath(sys.argv[1])
    runner = convert_every_source.Runner(build)
    work = tempfile.mkdtemp(prefix="velmora-merged-")
    failures = []
    try:
        jobs = convert_every_source.source_jobs(runner, work)
        workers = max(1, (os.cpu_count() or 2) - 2)

        def convert_and_check(job):
            name, arguments, locale = job
            if arguments is None:
                return [f"{name}: {locale}"]
            done = runner.run(arguments, locale)
            told = (done.stdout + done.stderr).decode("utf-8", "replace")
            if done.returncode != 0:
                return [] if NOT_LAID_OUT in told else [f"{name}: velmora-convert exited {done.returncode}: {told}"]
            return check_workbook(os.path.join(work, name), work)

        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            for problems in pool.map(convert_and_check, jobs):
                failures += problems
        checked = sum(1 for name in os.listdir(work) if name.startswith("source."))
        print(f"{checked} workbooks of {len(jobs)} conversions checked")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("merged_cells", failures)


if __name__ == "__main__":
    sys.exit(main())
