#!/usr/bin/env python3
"""Copies of the examples changed in one place, converted with
velmora-convert.exe under Wine as a user converts them.

PowerBuilder creates no DataWindow from a source whose column type is none,
whose column object names a column the table lacks, whose data block holds
a value not of its column's type, or one of whose expressions does not
compile or names what the DataWindow lacks: each such copy fails (exit 2)
with the line and position of the fault and why, and nothing is written.
A copy that calls a function of the application (which only the
application knows) still converts, and openpyxl reads it.

    check_malformed_sources.py <velmora-convert.exe> <emulator command...>
"""
import codecs
import functools
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_reading import read_workbook  # noqa: E402
from check_report import report  # noqa: E402
from side_by_side import each_alone, side_by_side  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.abspath(os.path.join(HERE, "..", "..", "examples"))
HUNG_AFTER_SECONDS = 300

# what, example, the text changed (it occurs once), what it becomes, and the
# line, position and reason of the refusal.
REFUSED = [
    ("a misspelt column type", "invoice_aging_report.srd", "type=long updatewhereclause=yes key=yes name=invoice_no",
     "type=lnog updatewhereclause=yes key=yes name=invoice_no", 11, 10,
     "the type 'lnog' of column 'invoice_no' is not a column type (char(n), long, ulong, number, real, decimal(n), "
     "date, datetime, time, timestamp, int, longlong or blob)"),
    ("a column object's id beyond the table", "invoice_aging_report.srd", "column(band=detail id=3 ",
     "column(band=detail id=33 ", 55, 20,
     "the column object 'invoice_no' has id=33, which names no column of the table (it has 7 columns)"),
    ("a word for an invoice number in the data block", "invoice_aging_report.srd", '"Brightwater Foods",4101,',
     '"Brightwater Foods","abc",', 17, 41, "row 1, column 'invoice_no': 'abc' is not a valid long value"),
    ("an aggregate left open", "invoice_aging_report.srd", 'expression="sum(amount for group 1)"',
     'expression="sum(amount for group 1"', 66, 38,
     "the expression of 'c_rep_amount' does not compile: Expecting ')' instead of end of expression"),
    ("an aggregate of no column", "invoice_aging_report.srd", "sum(paid for group 1)", "sum(paidx for group 1)", 67,
     38, "the expression of 'c_rep_paid' names 'paidx', which is no column, computed field, retrieval argument or "
     "band"),
    ("a colour expression of no column", "fleet_vehicles_grid.srd", "if(fuel = 'E'", "if(fuell = 'E'", 56, 65,
     "the expression of 'fuel.color' names 'fuell', which is no column, computed field, retrieval argument or band"),
    ("a colour expression that does not compile", "project_tasks_tree.srd",
     "> sum(estimate_h for group 1), 255, 0)", "> sum(estimate_h for group 1, 255, 0)", 55, 90,
     "the expression of 'c_project_actual.color' does not compile: Expecting ')' instead of ',' at position 58"),
    ("a day February lacks in a UTF-16 data block", "member_card.srd", '"1984-07-19"', '"1984-02-30"', 21, 31,
     "row 1, column 'birth_date': '1984-02-30' is not a valid date value"),
    ("a misspelt date type", "branch_staff_grid.srd", "type=date updatewhereclause=yes name=review_due",
     "type=dte updatewhereclause=yes name=review_due", 15, 10,
     "the type 'dte' of column 'review_due' is not a column type (char(n), long, ulong, number, real, decimal(n), "
     "date, datetime, time, timestamp, int, longlong or blob)"),
    ("a crosstab total left open", "energy_crosstab.srd", 'expression="crosstabsum(1)"',
     'expression="crosstabsum(1"', 56, 35,
     "the expression of 'grand_sum_net_kwh' does not compile: Expecting ')' instead of end of expression"),
]

# what, example, the text changed, what it becomes, and values its sheet holds.
CONVERTED = [
    ("a global function of the application in a colour expression", "invoice_aging_report.srd",
     "if(isnull(paid), 8421504, 33554432)", "if(f_disputed(invoice_no), 8421504, 33554432)", [4101, 4127, 1840.0]),
    ("a column by its number in a colour expression", "fleet_vehicles_grid.srd", "if(odometer > 200000",
     "if(#6 > 200000", ["V-101", 148220]),
]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def changed_copy(work, example, old, new):
    """The example with `old` replaced by `new`, in its own encoding, under
    its own name (which names the sheet) in a folder of its own."""
    with open(os.path.join(EXAMPLES, example), "rb") as f:
        raw = f.read()
    if raw.startswith(codecs.BOM_UTF16_LE):
        encoding, mark = "utf-16-le", codecs.BOM_UTF16_LE
    elif raw.startswith(codecs.BOM_UTF8):
        encoding, mark = "utf-8", codecs.BOM_UTF8
    else:
        encoding, mark = "cp1252", b""
    text = raw[len(mark):].decode(encoding)
    if text.count(old) != 1:
        raise ValueError(f"{example}: {old!r} occurs {text.count(old)} times")
    folder = tempfile.mkdtemp(dir=work)
    path = os.path.join(folder, example)
    with open(path, "wb") as f:
        f.write(mark + text.replace(old, new).encode(encoding))
    return path


# The locale of the Wine prefix a conversion under each code page runs in.
LOCALES = {936: "zh_CN.UTF-8", 932: "ja_JP.UTF-8", 949: "ko_KR.UTF-8", 950: "zh_TW.UTF-8"}


def convert(converter, emulator, output, source):
    """Runs the conversion as ./velmora convert does: the tool names the
    code page the source asks for, and converts in a prefix of it."""
    env = dict(os.environ)
    env.pop("VELMORA_WINE_LOCALE", None)
    try:
        asked = subprocess.run(emulator + [converter, "--which-codepage", output, source], capture_output=True,
                               text=True, errors="replace", timeout=HUNG_AFTER_SECONDS, env=env)
        if asked.returncode != 0 or not asked.stdout.strip().isdigit():
            return None, f"--which-codepage: exit {asked.returncode}: {asked.stdout} {asked.stderr}"
        locale = LOCALES.get(int(asked.stdout.strip()))
        if locale:
            env["VELMORA_WINE_LOCALE"] = locale
        run = subprocess.run(emulator + [converter, "--show-progress", "no", "--ignore-exists", output, source],
                             capture_output=True, text=True, errors="replace", timeout=HUNG_AFTER_SECONDS, env=env)
    except subprocess.TimeoutExpired:
        return None, f"the run did not end within {HUNG_AFTER_SECONDS} s"
    return run.returncode, run.stdout + run.stderr


def refused(converter, emulator, work, what, example, old, new, line, position, reason):
    source = changed_copy(work, example, old, new)
    output = os.path.join(os.path.dirname(source), "out.xlsx")
    status, told = convert(converter, emulator, windows_path(output), windows_path(source))
    expected = (f"failed: {windows_path(output)} was not written: {windows_path(source)}: "
                f"line {line}, position {position}: {reason}")
    failures = []
    if status != 2 or expected not in told:
        failures.append(f"{what}: exit {status} (expected 2), expected {expected!r}: {told}")
    if os.listdir(os.path.dirname(source)) != [example]:
        failures.append(f"{what}: files written: {os.listdir(os.path.dirname(source))}")
    return failures


def converted(converter, emulator, work, what, example, old, new, values):
    source = changed_copy(work, example, old, new)
    output = os.path.join(os.path.dirname(source), "out.xlsx")
    status, told = convert(converter, emulator, windows_path(output), windows_path(source))
    if status != 0 or f"saved {windows_path(output)}" not in told:
        return [f"{what}: exit {status} (expected 0): {told}"]
    try:
        cells = [value for row in read_workbook(output)[0].values() for value in row]
    except Exception as error:  # a reader that rejects the file fails the case
        return [f"{what}: the reader rejects it: {error!r}"]
    return [f"{what}: no cell {value!r} among {cells}" for value in values if value not in cells]


def main():
    converter, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-malformed-")
    try:
        # Each copy is in a folder of its own (changed_copy): none needs another.
        cases = [(case[0], functools.partial(refused, converter, emulator, work, *case)) for case in REFUSED]
        cases += [(case[0], functools.partial(converted, converter, emulator, work, *case)) for case in CONVERTED]
        failures = side_by_side("malformed sources", each_alone(cases))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("malformed sources", failures)


if __name__ == "__main__":
    sys.exit(main())
