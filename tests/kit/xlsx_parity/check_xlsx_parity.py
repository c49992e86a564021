#!/usr/bin/env python3
"""Runs xlsx_parity_books under Wine and holds the books the kit wrote to
the form libxlsxwriter writes itself for the same cells: for every case,
each worksheet, the shared strings, the styles and the drawings of the
kit's book must equal, byte for byte, those of the book written through
libxlsxwriter's own calls in its normal mode (whose optional row "spans"
are dropped: the kit's rows, like the constant-memory mode's, have none),
and those of the book written in its constant-memory mode where the case
fits that mode.

    check_xlsx_parity.py <xlsx_parity_books.exe> <emulator command...>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl

failures = []

# The parts compared, by name.
COMPARED = re.compile(r"xl/(worksheets/sheet\d+|sharedStrings|styles|drawings/drawing\d+)\.xml$")

# Where the kit means to differ: libxlsxwriter states no height for a row of
# exactly 15 points, so where the sheet's default row is not 15 points
# readers show that row at the default height; the kit states the nearest
# larger double, which reads as 15. Each is (case, part, row, kit's row
# tag, libxlsxwriter's row tag).
DELIBERATE = [
    ("heights", "xl/worksheets/sheet1.xml", 2,
     '<row r="2" ht="15.000000000000002" customHeight="1">', '<row r="2">'),
    ("heights", "xl/worksheets/sheet1.xml", 11,
     '<row r="11" ht="15.000000000000002" customHeight="1"/>', '<row r="11"/>'),
    ("pictures", "xl/worksheets/sheet1.xml", 4,
     '<row r="4" ht="15.000000000000002" customHeight="1">', '<row r="4">'),
]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def parts(path):
    with zipfile.ZipFile(path) as package:
        return {name: package.read(name).decode("utf-8") for name in package.namelist() if COMPARED.match(name)}


def without_spans(xml):
    return re.sub(r'(<row r="\d+") spans="\d+:\d+"', r"\1", xml)


# Where two texts part, shown from the row (or element) both were in.
def first_difference(kit, reference):
    at = next((i for i, (a, b) in enumerate(zip(kit, reference)) if a != b), min(len(kit), len(reference)))
    start = kit.rfind("<row ", 0, at)
    if start < 0 or at - start > 300:
        start = max(0, at - 120)
    return (f"at byte {at}:\n      kit:          {kit[start:at + 120]!r}\n"
            f"      libxlsxwriter: {reference[start:at + 120]!r}")


def deliberate(case, name, kit, work):
    for case_name, part, row, kit_tag, library_tag in DELIBERATE:
        if (case_name, part) != (case, name):
            continue
        if kit.count(kit_tag) != 1:
            failures.append(f"{case}: {part}: the kit no longer writes {kit_tag!r} for row {row}")
            continue
        kit = kit.replace(kit_tag, library_tag)
        # What a reader makes of the difference: the kit's row is 15 points.
        sheet = openpyxl.load_workbook(os.path.join(work, f"{case}.kit.xlsx")).worksheets[0]
        if abs((sheet.row_dimensions[row].height or 0) - 15) > 1e-9:
            failures.append(f"{case}: row {row} reads {sheet.row_dimensions[row].height} points, not 15")
    return kit


def compare(case, kit_book, reference_book, mode, normalise, work):
    kit_parts, reference_parts = parts(kit_book), parts(reference_book)
    if sorted(kit_parts) != sorted(reference_parts):
        failures.append(f"{case}: the kit's book holds {sorted(kit_parts)}, libxlsxwriter's ({mode}) "
                        f"{sorted(reference_parts)}")
    for name in sorted(set(kit_parts) & set(reference_parts)):
        kit = deliberate(case, name, kit_parts[name], work)
        reference = normalise(reference_parts[name])
        if kit != reference:
            failures.append(f"{case}: {name} differs from libxlsxwriter's ({mode}) "
                            f"{first_difference(kit, reference)}")
    return len(kit_parts)


def main():
    writer, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-parity-")
    try:
        run = subprocess.run(emulator + [writer, windows_path(work) + "\\"], capture_output=True, text=True,
                             timeout=240)
        print(run.stdout, end="")
        if run.returncode != 0:
            print(run.stderr)
            print(f"xlsx_parity_books exited with {run.returncode}")
            return 1
        cases = [line.split() for line in run.stdout.splitlines() if line.startswith("case ")]
        if not cases:
            print("xlsx_parity_books wrote no case")
            return 1
        constant_memory_cases = 0
        for _, case, *files in cases:
            kit_book = os.path.join(work, f"{case}.kit.xlsx")
            compared = compare(case, kit_book, os.path.join(work, f"{case}.lxw.xlsx"), "normal mode, no spans",
                               without_spans, work)
            modes = "normal mode"
            if f"{case}.lxw-cm.xlsx" in files:
                compare(case, kit_book, os.path.join(work, f"{case}.lxw-cm.xlsx"), "constant-memory mode",
                        lambda xml: xml, work)
                modes += " and constant-memory mode"
                constant_memory_cases += 1
            print(f"{case}: {compared} parts compared with libxlsxwriter's {modes}")
        if constant_memory_cases == 0:
            failures.append("no case was compared with libxlsxwriter's constant-memory mode")
        for case_name, *_ in DELIBERATE:
            if case_name not in (case for _, case, *_ in cases):
                failures.append(f"{case_name}: no such case written")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
