#!/usr/bin/env python3
"""Sheets beyond a workbook format's limits, converted with velmora-convert.exe
under Wine: a conversion that cannot write every cell fails (exit status 2,
the library's result -1) with one message that says so, and leaves the
target as it was (missing, or an earlier workbook's bytes) with no file of
its own beside it; the .xlsx format, which holds more, saves the same
DataWindow whole (read back with openpyxl).

- shipment_log_grid.srd with 70,000 rows (a data file written here): the
  .xls format fails before anything is written, .xlsx keeps the last row;
- the same rows in a free-form copy whose detail grows with its text: the
  rows are known only while writing, and the .xls conversion fails still,
  over an earlier workbook that keeps its bytes;
- a grid of 300 columns: the .xls format fails, .xlsx keeps the last column.

    check_sheet_limits.py <fixtures folder> <velmora-convert.exe> <emulator command...>
"""
import datetime
import functools
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

from check_report import report
from side_by_side import each_alone, side_by_side

ROWS = 70000
COLUMNS = 300
ROWS_MESSAGE = ("message: Warning: The file {} was not written: its sheet has more rows than this workbook format "
                "holds. An .xls sheet holds 65,536 rows; the .xlsx format holds 1,048,576.")
COLUMNS_MESSAGE = ("message: Warning: The file {} was not written: its sheet has more columns than this workbook "
                   "format holds. An .xls sheet holds 256 columns; the .xlsx format holds 16,384.")

def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def shipment(number):
    day = datetime.date(2024, 1, 1) + datetime.timedelta(days=number % 365)
    return number, f"Port {number % 97:02d}", day, round(100 + number * 0.5, 1)


def write_rows(path):
    with open(path, "w", newline="") as f:
        for number in range(1, ROWS + 1):
            n, destination, day, weight = shipment(number)
            f.write(f"{n}\t{destination}\t{day.isoformat()}\t{weight}\r\n")


def growing_copy(fixtures, work):
    """The grid as a free-form DataWindow whose detail band grows with its
    text: how many sheet rows it takes is known only while writing."""
    with open(os.path.join(fixtures, "shipment_log_grid.srd"), "rb") as f:
        source = f.read()
    source = source.replace(b"processing=1", b"processing=0", 1)
    source = source.replace(b"detail(height=72 ", b"detail(height=72 height.autosize=yes ", 1)
    path = os.path.join(work, "shipment_log_growing.srd")
    with open(path, "wb") as f:
        f.write(source)
    return path


def wide_grid(work):
    """A grid DataWindow of 300 columns, exported as PowerBuilder writes one."""
    font = ('font.face="Arial" font.height="-9" font.weight="400" font.family="2" font.pitch="2" font.charset="0" '
            'background.mode="1" background.color="536870912"')
    lines = ["$PBExportHeader$survey_answers_grid.srd", "release 9;",
             'datawindow(units=0 timer_interval=0 color=1073741824 processing=1 HTMLDW=no print.documentname="" '
             "print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 "
             "print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no print.buttons=no "
             "print.preview.buttons=no hidegrayline=no grid.lines=0 selected.mouse=no )",
             'header(height=80 color="536870912" )', 'summary(height=0 color="536870912" )',
             'footer(height=0 color="536870912" )', 'detail(height=72 color="536870912" )']
    table = [f' column=(type=long updatewhereclause=yes name=q{i:03d} dbname="answers.q{i:03d}" )'
             for i in range(1, COLUMNS + 1)]
    table[0] = "table(" + table[0].lstrip()
    lines += table + [" )"]
    lines.append("data(" + ",".join(str(i) for i in range(1, COLUMNS + 1)) + ",\r\n"
                 + ",".join(str(1000 + i) for i in range(1, COLUMNS + 1)) + ",)")
    for i in range(1, COLUMNS + 1):
        x = 9 + (i - 1) * 210
        lines.append(f'text(band=header alignment="2" text="Q{i}"border="6" color="33554432" x="{x}" y="8" '
                     f'height="64" width="200" html.valueishtml="0"  name=q{i:03d}_t visible="1"  {font} )')
        lines.append(f'column(band=detail id={i} alignment="1" tabsequence={i * 10} border="0" color="33554432" '
                     f'x="{x}" y="4" height="64" width="200" format="[general]" html.valueishtml="0"  name=q{i:03d} '
                     f'visible="1" edit.limit=0 edit.case=any edit.autoselect=yes  {font} )')
    path = os.path.join(work, "survey_answers_grid.srd")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    return path


def convert(converter, emulator, output, source, data=None):
    arguments = ["--show-progress", "no", "--ignore-exists", "--answer-messages", windows_path(output)]
    if data:
        arguments += ["--data", windows_path(data)]
    arguments.append(windows_path(source))
    return subprocess.run(emulator + [converter] + arguments, capture_output=True, text=True, errors="replace",
                          timeout=1200)


def convert_failing(converter, emulator, output, source, data=None, earlier=None):
    """Converts into `output` (holding `earlier` first, when given); the run,
    and the files that the conversion added to the folder or took away."""
    if earlier is not None:
        with open(output, "wb") as f:
            f.write(earlier)
    folder = os.path.dirname(output)
    before = set(os.listdir(folder))
    run = convert(converter, emulator, output, source, data)
    return run, sorted(set(os.listdir(folder)) ^ before)


def expect_failure(failures, failing, output, message, what, earlier=None):
    run, changed = failing
    if run.returncode != 2:
        failures.append(f"{what}: velmora-convert exited {run.returncode}, expected 2 (failed): {run.stdout}")
    messages = [line for line in run.stdout.splitlines() if line.startswith("message: ")]
    if messages != [message.format(windows_path(output))]:
        failures.append(f"{what}: messages {messages}, expected one: {message.format(windows_path(output))}")
    after = None
    if os.path.exists(output):
        with open(output, "rb") as f:
            after = f.read()
    if after != earlier:
        failures.append(f"{what}: the target is not left as it was: "
                        f"{'missing' if earlier is None else 'an earlier workbook'} before, "
                        f"{'missing' if after is None else str(len(after)) + ' bytes'} after")
    if changed:
        failures.append(f"{what}: files added or removed beside the target: {changed}")


def expect_saved(failures, run, what):
    if run.returncode != 0:
        failures.append(f"{what}: velmora-convert exited {run.returncode}: {run.stdout} {run.stderr}")
        return False
    if "message: " in run.stdout:
        failures.append(f"{what}: a message was shown: {run.stdout}")
    return True


def check_all_rows(failures, path, what):
    book = openpyxl.load_workbook(path, read_only=True)
    sheet = book.worksheets[0]
    rows = [row for row in sheet.iter_rows(values_only=True) if any(v is not None for v in row)]
    values = [[v for v in row if v is not None] for row in rows]
    number, destination, day, weight = shipment(ROWS)
    if len(values) != ROWS + 1:
        failures.append(f"{what}: {len(values)} rows with values, expected {ROWS + 1}")
    elif values[0] != ["Shipment", "Destination", "Shipped", "Weight (kg)"] or \
            values[-1][:2] != [number, destination] or values[-1][2].date() != day or \
            abs(values[-1][3] - weight) > 1e-9:
        failures.append(f"{what}: the first row is {values[0]} and the last {values[-1]}")


def rows_to_xls(converter, emulator, work, sources):
    failures = []
    output = os.path.join(work, "shipments.xls")
    expect_failure(failures, convert_failing(converter, emulator, output, sources["grid"], sources["data"]), output,
                   ROWS_MESSAGE, "70,000 rows to .xls")
    return failures


def rows_to_xlsx(converter, emulator, work, sources):
    failures = []
    output = os.path.join(work, "shipments.xlsx")
    if expect_saved(failures, convert(converter, emulator, output, sources["grid"], sources["data"]),
                    "70,000 rows to .xlsx"):
        check_all_rows(failures, output, "70,000 rows to .xlsx")
    return failures


def growing_rows_to_xls(converter, emulator, work, sources):
    failures = []
    output = os.path.join(work, "shipments_growing.xls")
    earlier = b"\xd0\xcf\x11\xe0 an earlier workbook"
    expect_failure(failures, convert_failing(converter, emulator, output, sources["growing"], sources["data"], earlier),
                   output, ROWS_MESSAGE, "70,000 growing rows to .xls over an earlier workbook", earlier)
    return failures


def columns_to_xls(converter, emulator, work, sources):
    failures = []
    output = os.path.join(work, "survey.xls")
    expect_failure(failures, convert_failing(converter, emulator, output, sources["survey"]), output,
                   COLUMNS_MESSAGE, "300 columns to .xls")
    return failures


def columns_to_xlsx(converter, emulator, work, sources):
    failures = []
    output = os.path.join(work, "survey.xlsx")
    if expect_saved(failures, convert(converter, emulator, output, sources["survey"]), "300 columns to .xlsx"):
        sheet = openpyxl.load_workbook(output).worksheets[0]
        last = [row for row in sheet.iter_rows(values_only=True) if any(v is not None for v in row)][-1]
        last = [v for v in last if v is not None]
        if len(last) != COLUMNS or last[-1] != 1000 + COLUMNS:
            failures.append(f"300 columns to .xlsx: the last row holds {len(last)} values, ending {last[-3:]}")
    return failures


CASES = [("70,000 rows to .xls", rows_to_xls), ("70,000 rows to .xlsx", rows_to_xlsx),
         ("70,000 growing rows to .xls", growing_rows_to_xls), ("300 columns to .xls", columns_to_xls),
         ("300 columns to .xlsx", columns_to_xlsx)]


def main():
    fixtures, converter, emulator = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    work = tempfile.mkdtemp(prefix="velmora-limits-")
    try:
        sources = {"data": os.path.join(work, "shipments.tsv"), "grid": os.path.join(fixtures, "shipment_log_grid.srd"),
                   "growing": growing_copy(fixtures, work), "survey": wide_grid(work)}
        write_rows(sources["data"])

        def case(check, number):
            # Each target in a folder of its own: a failed conversion must
            # leave its folder as it was, whatever the others write.
            folder = os.path.join(work, f"case{number}")
            os.mkdir(folder)
            return functools.partial(check, converter, emulator, folder, sources)

        failures = side_by_side("sheet limits", each_alone(
            [(what, case(check, number)) for number, (what, check) in enumerate(CASES)]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("sheet limits", failures)


if __name__ == "__main__":
    sys.exit(main())
