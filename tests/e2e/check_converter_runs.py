#!/usr/bin/env python3
"""What velmora-convert.exe says and leaves behind when a run cannot be what
was asked, run under Wine as a script runs it: no person answers.

- The library's message boxes (an existing output, a missing output folder,
  an output that is a folder, an .xls sheet over 65,536 rows) are printed
  and answered at once, without --answer-messages: the run ends, its last
  line saying why.
- A program without a display, which gets no window for the library's
  progress dialog, fails at once with why (exit 4).
- A workbook its folder has no room for fails with the writer's reason in
  the result line (.xlsx and .xls), not in the writer's own lines.
- A command line that names no output, or names a DataWindow source as the
  output, is refused (exit 3) and leaves every file as it was.
- Sheet names a workbook cannot hold, a composite whose reports cannot be
  found and sources that would all get no sheet are refused with the reason
  before the library is called.
- A nested report of any source, or of another report, whose DataWindow is
  found in no folder of the library path or does not compile is refused
  before the library is called (which would write it empty), naming the
  source, the report and those it is nested in, the DataWindow and the
  folders searched, or the compiler's line and why; without --lib the
  library path is the sources' own folders, in the order given.
- --data files: a line of too few or too many values is refused with its
  number, and a value that is not of its column's type with its line, its
  column's name and what it is not, for each kind of type; values at the
  limits of their types and empty values (nulls) are taken; UTF-16 and UTF-8
  files are read right under code page 1252, and a character it lacks is
  refused. openpyxl reads what is written.

    check_converter_runs.py <velmora-convert.exe> <emulator command...>
"""
import codecs
import datetime
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from workbook_reading import read_workbook  # noqa: E402
from check_report import report  # noqa: E402
from side_by_side import each_alone, in_turn, side_by_side  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.abspath(os.path.join(HERE, "..", "fixtures"))
EXAMPLES = os.path.abspath(os.path.join(HERE, "..", "..", "examples"))
# Four columns: shipment_no (long), destination (char 30), shipped (date), weight (decimal).
GRID = os.path.join(FIXTURES, "shipment_log_grid.srd")
# emp_id, dept_id (long), emp_fname, emp_lname, status (char), salary (decimal),
# start_date (date), badge_no (ulong).
EMPLOYEES = os.path.join(FIXTURES, "employee_grid.srd")
# order_id (long), order_date (datetime), customer, region, shipped (char),
# quantity, unit_price (number), ship_time (time).
ORDERS = os.path.join(FIXTURES, "order_tabular.srd")
# Mailing labels: a style the library does not lay out.
LABELS = os.path.join(FIXTURES, "customer_label.srd")
# A run still going after this waits on something no one will answer. Runs
# take seconds, but the first on a fresh machine starts Wine under a loaded
# build: the bound says "hung", not "slow".
HUNG_AFTER_SECONDS = 300


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def rows(*destinations):
    return "".join(f"{n}\t{d}\t2024-05-0{n}\t{n}00.5\r\n" for n, d in enumerate(destinations, 1))


def employees(*badges):
    return "".join(f"{n}\tAnn\tLee\t100\t{n}000.50\t2024-05-0{n}\tA\t{badge}\r\n"
                   for n, badge in enumerate(badges, 1))


def orders(*rows):
    return "".join(f"{n}\t{when}\tNorth Ltd\tEastern\t{quantity}\t9.5\tY\t{time}\r\n"
                   for n, (when, quantity, time) in enumerate(rows, 1))


GOOD_ORDER = ("2024-05-01 08:00:00", "12", "10:30:00")


# An export of a free-form DataWindow that nests the branch order review,
# which nests two reports of its own: reports two levels deep.
ANNUAL_PACK = (
    "$PBExportHeader$annual_review_pack.srd\r\n"
    "$PBExportComments$The year's review pack: the branch order review under a title\r\n"
    "release 10.5;\r\n"
    "datawindow(units=0 timer_interval=0 color=1073741824 processing=0 HTMLDW=no print.printername=\"\" "
    "print.documentname=\"Annual review\" print.orientation = 0 print.margin.left = 110 print.margin.right = 110 "
    "print.margin.top = 96 print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no "
    "print.buttons=no print.preview.buttons=no )\r\n"
    "header(height=104 color=\"536870912\" )\r\n"
    "summary(height=0 color=\"536870912\" )\r\n"
    "footer(height=0 color=\"536870912\" )\r\n"
    "detail(height=440 color=\"536870912\" )\r\n"
    "table(column=(type=long updatewhereclause=yes name=review_year dbname=\"review.review_year\" )\r\n"
    " retrieve=\"PBSELECT( VERSION(400) TABLE(NAME=~\"review~\" ) COLUMN(NAME=~\"review.review_year~\")) \" )\r\n"
    "data( 2024,)\r\n"
    "text(band=header alignment=\"0\" text=\"Annual Review Pack\"border=\"0\" color=\"33554432\" x=\"37\" y=\"12\" "
    "height=\"80\" width=\"1600\" html.valueishtml=\"0\"  visible=\"1\"  font.face=\"Tahoma\" font.height=\"-14\" "
    "font.weight=\"700\"  font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" background.mode=\"1\" "
    "background.color=\"536870912\" )\r\n"
    "column(band=detail id=1 alignment=\"0\" tabsequence=32766 border=\"0\" color=\"33554432\" x=\"37\" y=\"8\" "
    "height=\"64\" width=\"300\" format=\"[general]\" html.valueishtml=\"0\"  name=review_year visible=\"1\" "
    "edit.limit=0 edit.case=any edit.autoselect=yes  font.face=\"Tahoma\" font.height=\"-10\" font.weight=\"700\"  "
    "font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" background.mode=\"1\" background.color=\"536870912\" )\r\n"
    "report(band=detail dataobject=\"branch_orders_review\" x=\"37\" y=\"88\" height=\"340\" width=\"1650\" "
    "border=\"0\"  height.autosize=yes criteria=\"\" trail_footer = yes  name=dw_branches visible=\"1\"  "
    "slideup=directlyabove )\r\n"
    "htmltable(border=\"1\" )\r\n"
    "htmlgen(clientevents=\"1\" clientvalidation=\"1\" clientcomputedfields=\"1\" clientformatting=\"0\" "
    "clientscriptable=\"0\" generatejavascript=\"1\" encodeselflinkargs=\"1\" netscapelayers=\"0\" )\r\n"
)
# The branch order review and the two reports it nests.
REVIEW_FILES = ("branch_orders_review.srd", "review_branch_orders.srd", "review_region_targets.srd")


def prepare_nested_reports(work):
    """Folders of nested reports' sources, each lacking or spoiling one."""
    def folder(name, files, pack=False):
        path = os.path.join(work, name)
        os.mkdir(path)
        for file in files:
            shutil.copy(os.path.join(FIXTURES, file), os.path.join(path, file))
        if pack:
            with open(os.path.join(path, "annual_review_pack.srd"), "w", encoding="utf-8-sig", newline="") as f:
                f.write(ANNUAL_PACK)
        return path

    folder("alone", REVIEW_FILES[:1])
    broken = folder("broken", REVIEW_FILES)
    # An export whose amount column has a type PowerBuilder has not.
    orders = os.path.join(broken, "review_branch_orders.srd")
    with open(orders, "rb") as f:
        source = f.read()
    with open(orders, "wb") as f:
        f.write(source.replace(b"type=decimal(2) updatewhereclause=yes name=amount", b"type=currency(2) "
                               b"updatewhereclause=yes name=amount", 1))
    folder("pack", REVIEW_FILES[:2], pack=True)
    folder("packed", REVIEW_FILES, pack=True)
    # The targets with a summary report of the targets themselves: a report
    # that holds itself, which the library would nest without end.
    itself = folder("itself", [])
    with open(os.path.join(FIXTURES, "review_region_targets.srd"), "rb") as f:
        source = f.read()
    source = source.replace(b"review_region_targets.srd", b"targets_with_totals.srd", 1).replace(
        b"summary(height=0 ", b"summary(height=132 ", 1)
    report_object = (b'report(band=summary dataobject="targets_with_totals" x="9" y="8" height="120" width="800" '
                     b'border="0"  height.autosize=yes criteria="" trail_footer = yes  name=dw_totals visible="1" )\r\n')
    source = source.replace(b"htmltable(", report_object + b"htmltable(", 1)
    with open(os.path.join(itself, "targets_with_totals.srd"), "wb") as f:
        f.write(source)
    lonely = os.path.join(work, "lonely")
    os.mkdir(lonely)
    shutil.copy(os.path.join(EXAMPLES, "branch_review.srd"), lonely)


def prepare(work):
    """The files the cases name: copies of sources, an output that exists,
    a folder named like a workbook, the --data files, and folders of nested
    reports' sources."""
    prepare_nested_reports(work)
    for name in ("a.srd", "b.srd"):
        shutil.copy(GRID, os.path.join(work, name))
    # A source exported as Unicode, named like a workbook.
    with open(GRID, "rb") as f:
        text = f.read().decode("cp1252")
    with open(os.path.join(work, "trap.xls"), "wb") as f:
        f.write(codecs.BOM_UTF16_LE + text.encode("utf-16-le"))
    with open(os.path.join(work, "existing.xlsx"), "wb") as f:
        f.write(b"an earlier workbook")
    os.mkdir(os.path.join(work, "folder.xlsx"))
    data = {
        "too_few.tsv": rows("Oslo", "Bergen").encode() + b"3\tTromso\t2024-05-03\r\n",
        "too_many.tsv": rows("Oslo").encode() + b"2\tBergen\t2024-05-02\t200.5\textra\r\n",
        "utf16.tsv": codecs.BOM_UTF16_LE + rows("Z\u00fcrich", "Caf\u00e9 Nord").encode("utf-16-le"),
        "utf8.tsv": rows("M\u00fcller Hafen", "S\u00e3o Paulo").encode("utf-8"),
        "utf8_polish.tsv": rows("Gdynia", "\u0141\u00f3d\u017a").encode("utf-8"),
        # One value that is not of its column's type, of each kind of type.
        "not_a_long.tsv": (rows("Oslo") + "2x\tBergen\t2024-05-02\t200.5\r\n").encode(),
        "beyond_a_long.tsv": (rows("Oslo", "Bergen") + "2147483648\tTromso\t2024-05-03\t300.5\r\n").encode(),
        "not_a_decimal.tsv": (rows("Oslo") + "2\tBergen\t2024-05-02\t1,5\r\n").encode(),
        "not_a_date.tsv": (rows("Oslo") + "2\tBergen\t31/02/2024\t200.5\r\n").encode(),
        "not_an_ulong.tsv": employees(11, 12, 13, 14, 15, -847).encode(),
        "not_a_number.tsv": orders(GOOD_ORDER, ("2024-05-02 09:00:00", "12 units", "11:00:00")).encode(),
        "not_a_time.tsv": orders(GOOD_ORDER, GOOD_ORDER, ("2024-05-03 09:00:00", "3", "25:00")).encode(),
        "not_a_datetime.tsv": orders(("2024-05-01 9am", "1", "10:30:00")).encode(),
        # Each type's limits, and empty values: nulls, empty cells.
        "limits.tsv": ("-2147483648\tAnn\tLee\t\t-99999999999.99\t1900-03-01\t\t0\r\n"
                       "2147483647\tBo\t\t7\t\t2024-02-29\tA\t4294967295\r\n"
                       "\tCy\tMoe\t\t\t\t\t\r\n").encode(),
    }
    for name, content in data.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(content)
    # The grid as a free-form DataWindow whose detail stacks its four columns:
    # four sheet rows a row, so 16,400 rows pass the .xls format's 65,536.
    with open(GRID, "rb") as f:
        source = f.read()
    source = source.replace(b"processing=1", b"processing=0", 1).replace(b"detail(height=72 ", b"detail(height=292 ", 1)
    for number in range(1, 5):
        source = re.sub(rb'(column\(band=detail id=%d [^\n]*?)x="\d+" y="4"' % number,
                        lambda m: m.group(1) + b'x="9" y="%d"' % (4 + 72 * (number - 1)), source)
    with open(os.path.join(work, "stacked.srd"), "wb") as f:
        f.write(source)
    with open(os.path.join(work, "stacked.tsv"), "w", newline="") as f:
        f.writelines(f"{n}\tPort {n % 97:02d}\t2024-01-02\t{n}.5\r\n" for n in range(1, 16401))


def snapshot(work):
    """Every file under the folder with its bytes."""
    files = {}
    for folder, _, names in os.walk(work):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, work)] = f.read()
    return files


# A failed conversion into a new target: no workbook there (no file, or an
# empty one), every other file as it was.
NO_WORKBOOK = "no workbook"

# what, arguments, exit status, texts the tool must say, and, for a run that
# saves, the workbook (in the scratch folder) and texts its sheet must hold;
# a run that does not save must leave every file as it was (or NO_WORKBOOK). In
# arguments and texts, {work} is the scratch folder, {out} a new workbook in
# it (followed by .xls: one of that format), {grid}, {employees}, {orders},
# {labels} and {examples} as the program sees them (Wine's paths). What a
# saved sheet must hold: texts among its values, and lists that are whole
# rows of them.
CASES = [
    ("an existing output, no options", ["{work}\\existing.xlsx", "{grid}"], 2,
     ["message: Warning: The file {work}\\existing.xlsx already exists, Do you wish to overwrite it?",
      "failed: {work}\\existing.xlsx was not written: it exists already", "--ignore-exists"], None),
    ("an existing output, bare --answer-messages", ["--answer-messages", "{work}\\existing.xlsx", "{grid}"], 2,
     ["Do you wish to overwrite it?", "failed: {work}\\existing.xlsx was not written: it exists already"], None),
    ("an existing output, --answer-messages yes", ["--answer-messages", "yes", "{work}\\existing.xlsx", "{grid}"], 0,
     ["Do you wish to overwrite it?", "saved {work}\\existing.xlsx"], ("existing.xlsx", ["Rotterdam", "Gdansk"])),
    ("a missing output folder", ["{work}\\no\\such\\out.xlsx", "{grid}"], 2,
     ["message: Warning: Could not create file {work}\\no\\such\\out.xlsx",
      "failed: {work}\\no\\such\\out.xlsx was not written: Could not create file"], None),
    ("an output that is a folder", ["{work}\\folder.xlsx", "{grid}"], 2,
     ["message: Warning: ", "failed: {work}\\folder.xlsx was not written: "], None),
    ("an .xls over 65,536 rows", ["{out}.xls", "--data", "{work}\\stacked.tsv", "{work}\\stacked.srd"], 2,
     ["message: Warning: The file {out}.xls was not written: its sheet has more rows than this workbook format holds",
      "failed: {out}.xls was not written: The file {out}.xls was not written: its sheet has more rows"], NO_WORKBOOK),
    ("only a DataWindow of a style the library leaves out", ["{out}", "{labels}"], 3,
     ["{labels} is a label DataWindow (DataWindow.Processing 2), which the library does not lay out: there is no "
      "sheet to write"], None),
    ("no output named", ["--ignore-exists", "{work}\\a.srd", "{work}\\b.srd"], 3,
     ["an output ending in .xls or .xlsx is needed"], None),
    ("a DataWindow source named as the output", ["--ignore-exists", "{work}\\a.srd", "{work}\\trap.xls"], 3,
     ["{work}\\trap.xls is a DataWindow source"], None),
    ("the same source twice", ["{out}", "{work}\\a.srd", "{work}\\a.srd"], 3,
     ["{work}\\a.srd is given twice", "the sheet \"a\"", "--sheet"], None),
    ("a sheet name with [", ["{out}", "--sheet", "Q[1]", "{grid}"], 3,
     ["{grid}: its sheet name \"Q[1]\" holds \"[\"", "--sheet"], None),
    ("a composite without --lib, its reports not beside it", ["--composite", "{out}", "{work}\\lonely\\branch_review.srd"],
     3, ["{work}\\lonely\\branch_review.srd: the DataWindows of its nested reports are not found: report dw_staff "
         "needs branch_staff_grid.srd", "branch_expenses.srd", "website_visits_graph.srd",
         "none of the sources' folders holds them ({work}\\lonely\\); --lib names the folders that hold them"], None),
    ("a composite without --lib, its reports beside it", ["{out}", "{examples}\\branch_review.srd"], 0,
     ["through Report2Excel", "saved {out}"], ("{out}", ["Beatriz Lomeli"])),
    ("a composite with a --lib that lacks its reports",
     ["--composite", "--lib", "{work}", "{out}", "{examples}\\branch_review.srd"], 3,
     ["branch_staff_grid.srd", "none of the --lib folders holds them ({work})"], None),
] + [
    # Nested reports of sources that are not composites, and of reports.
    (what, arguments, 3, said, None) for what, arguments, said in [
        ("a free-form report whose nested reports are not beside it", ["{out}", "{work}\\alone\\branch_orders_review.srd"],
         ["{work}\\alone\\branch_orders_review.srd: the DataWindows of its nested reports are not found: report "
          "dw_orders needs review_branch_orders.srd, report dw_targets needs review_region_targets.srd, and none of "
          "the sources' folders holds them ({work}\\alone\\); --lib names the folders that hold them"]),
        # --lib names the folders: the source's own, which holds them, is not searched.
        ("a --lib that lacks one of them",
         ["--lib", "{work}\\pack;{work}", "{out}", "{work}\\packed\\branch_orders_review.srd"],
         ["{work}\\packed\\branch_orders_review.srd: the DataWindows of its nested reports are not found: report "
          "dw_targets needs review_region_targets.srd, and none of the --lib folders holds them ({work}\\pack; "
          "{work})"]),
        ("a nested report whose source does not compile", ["{out}", "{work}\\broken\\branch_orders_review.srd"],
         ["{work}\\broken\\branch_orders_review.srd: report dw_orders: {work}\\broken\\review_branch_orders.srd: "
          "line 12"]),
        ("a report nested in a report, not found",
         ["{out}", "{examples}\\branch_staff_grid.srd", "{work}\\pack\\annual_review_pack.srd"],
         ["{work}\\pack\\annual_review_pack.srd: the DataWindows of its nested reports are not found: report "
          "dw_targets in report dw_branches needs review_region_targets.srd, and none of the sources' folders holds "
          "them ({examples}\\; {work}\\pack\\)"]),
        ("a report that holds itself", ["{out}", "{work}\\itself\\targets_with_totals.srd"],
         ["{work}\\itself\\targets_with_totals.srd: report dw_totals shows targets_with_totals, a DataWindow it is "
          "nested in, which would hold itself without end"]),
        # Every source refused is told, each on a line of its own.
        ("a composite on one sheet beside a free-form report, their reports not beside them",
         ["--composite", "no", "{out}", "{work}\\lonely\\branch_review.srd", "{work}\\alone\\branch_orders_review.srd"],
         ["velmora-convert: {work}\\lonely\\branch_review.srd: the DataWindows of its nested reports are not found: "
          "report dw_staff needs branch_staff_grid.srd",
          "holds them ({work}\\lonely\\; {work}\\alone\\); --lib names the folders that hold them\n"
          "velmora-convert: {work}\\alone\\branch_orders_review.srd: the DataWindows"]),
    ]
] + [
    # Without --lib, the first source's folder that holds a report's DataWindow.
    ("the reports of one source in another source's folder",
     ["{out}", "{work}\\alone\\branch_orders_review.srd", "{grid}"], 0, ["saved {out}"],
     ("{out}", ["Branch Order Review", "Harbour Street", "A-1001"])),
    ("reports two levels deep, every one found", ["{out}", "{work}\\packed\\annual_review_pack.srd"], 0,
     ["saved {out}"], ("{out}", ["Annual Review Pack", "Branch Order Review", "Harbour Street", "A-1001", "Q3"])),
    ("--data with too few values on line 3", ["{out}", "--data", "{work}\\too_few.tsv", "{grid}"], 2,
     ["failed: {out} was not written: {work}\\too_few.tsv: line 3 holds 3 values, but the DataWindow has 4 columns"],
     None),
    ("--data with too many values on line 2", ["{out}", "--data", "{work}\\too_many.tsv", "{grid}"], 2,
     ["{work}\\too_many.tsv: line 2 holds 5 values, but the DataWindow has 4 columns"], None),
    ("--data in UTF-16 with its mark", ["{out}", "--data", "{work}\\utf16.tsv", "{grid}"], 0, ["saved {out}"],
     ("{out}", ["Z\u00fcrich", "Caf\u00e9 Nord"])),
    ("--data in UTF-8 under code page 1252", ["{out}", "--data", "{work}\\utf8.tsv", "{grid}"], 0, ["saved {out}"],
     ("{out}", ["M\u00fcller Hafen", "S\u00e3o Paulo"])),
    ("--data in UTF-8 with a letter 1252 lacks", ["{out}", "--data", "{work}\\utf8_polish.tsv", "{grid}"], 2,
     ["{work}\\utf8_polish.tsv: line 2 holds U+0141, which ANSI code page 1252 lacks"], None),
] + [
    (f"--data with a value that is not {what}", ["{out}", "--data", f"{{work}}\\{name}", source], 2,
     [f"failed: {{out}} was not written: {{work}}\\{name}: {refusal}"], None)
    for what, name, source, refusal in [
        ("a long", "not_a_long.tsv", "{grid}", "line 2, column shipment_no: 2x is not a long"),
        ("in a long's range", "beyond_a_long.tsv", "{grid}", "line 3, column shipment_no: 2147483648 is not a long"),
        ("an unsigned long", "not_an_ulong.tsv", "{employees}",
         "line 6, column badge_no: -847 is not an unsigned long"),
        ("a decimal", "not_a_decimal.tsv", "{grid}", "line 2, column weight: 1,5 is not a decimal"),
        ("a number", "not_a_number.tsv", "{orders}", "line 2, column quantity: 12 units is not a number"),
        ("a date", "not_a_date.tsv", "{grid}", "line 2, column shipped: 31/02/2024 is not a date (yyyy-mm-dd)"),
        ("a time", "not_a_time.tsv", "{orders}", "line 3, column ship_time: 25:00 is not a time (hh:mm:ss)"),
        ("a datetime", "not_a_datetime.tsv", "{orders}",
         "line 1, column order_date: 2024-05-01 9am is not a datetime (yyyy-mm-dd hh:mm:ss)"),
    ]
] + [
    ("--data with values at their types' limits, and nulls", ["{out}", "--data", "{work}\\limits.tsv", "{employees}"],
     0, ["saved {out}"],
     ("{out}", [[-2147483648, "Ann", "Lee", -99999999999.99, datetime.datetime(1900, 3, 1), 0],
                [2147483647, "Bo", "7", datetime.datetime(2024, 2, 29), "Active", 4294967295],
                ["Cy", "Moe"]])),
]


def check_saved(path, expected):
    """Each text among the sheet's values; each list, a row of them as a
    person reads it (a null leaves its cell empty, out of the row)."""
    rows = read_workbook(path)[0].values()
    values = [value for row in rows for value in row]
    texts = [text for text in expected if not isinstance(text, list)]
    return ([f"no cell {text!r} among {values}" for text in texts if text not in values]
            + [f"no row {row!r} among {rows}" for row in expected if isinstance(row, list) and row not in rows])


def check_no_display(converter, emulator, work):
    """A program without a display gets no window under Wine, so the library
    could not show its progress dialog: the run fails at once with why
    (exit 4), and nothing is written. The loader is run directly: the
    emulator would give it the project's display.

    The prefix is shared with the other tests: its session, and the desktop
    that the session's keeper holds with the display, come up first through
    the emulator. Were this program the one to make the prefix's desktop, it
    would make it without a display, and every program starting beside it
    would get no window either."""
    failures = []
    subprocess.run(emulator + [converter, "--help"], capture_output=True, timeout=HUNG_AFTER_SECONDS)
    loader, prefix = emulator[1], emulator[2]
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL="en_US.UTF-8", LANG="en_US.UTF-8")
    env.pop("DISPLAY", None)
    output = windows_path(os.path.join(work, "no_display.xlsx"))
    before = snapshot(work)
    # Into a file: Wine's background processes, should this start them,
    # would hold a pipe open long after the program.
    with tempfile.TemporaryFile() as said:
        try:
            run = subprocess.run([loader, converter, output, windows_path(GRID)], stdout=said,
                                 stderr=subprocess.STDOUT, timeout=HUNG_AFTER_SECONDS, env=env)
        except subprocess.TimeoutExpired:
            return [f"no display: the run did not end within {HUNG_AFTER_SECONDS} s"]
        said.seek(0)
        told = said.read().decode("utf-8", "replace")
    expected = f"failed: {output} was not written: Wine gives this program no window"
    if run.returncode != 4 or expected not in told:
        failures.append(f"no display: exit {run.returncode} (expected 4), expected {expected!r}: {told}")
    if snapshot(work) != before:
        failures.append("no display: files changed")
    return failures


def check_full_disk(converter, emulator, work):
    """A workbook that its folder has no room for: the library's writers say
    why only on standard error (libxlsxwriter for .xlsx, the kit for .xls, in
    the system's words for the refused write), and the run's one result line
    carries it; nothing is left in the folder. Needs a small file system of
    its own, which only root can mount: elsewhere the case is told as not
    run."""
    failures = []
    full = os.path.join(work, "full")
    os.mkdir(full)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", full], capture_output=True, text=True)
    if mounted.returncode != 0:
        print(f"converter runs: the full-disk case did not run: no file system could be mounted "
              f"({mounted.stderr.strip()})", flush=True)
        return failures
    try:
        # libxlsxwriter's reason is the C library's words for the error,
        # the kit's the system's (Wine's English ones here).
        for suffix, why in ((".xlsx", "No space left on device"), (".xls", "cannot write '{output}': Disk full.")):
            what = f"a full disk ({suffix})"
            output = windows_path(os.path.join(full, "out" + suffix))
            why = why.format(output=output)
            try:
                run = subprocess.run(emulator + [converter, "--show-progress", "no", output, "--data",
                                                 windows_path(os.path.join(work, "stacked.tsv")), windows_path(GRID)],
                                     capture_output=True, text=True, errors="replace", timeout=HUNG_AFTER_SECONDS)
            except subprocess.TimeoutExpired:
                failures.append(f"{what}: the run did not end within {HUNG_AFTER_SECONDS} s")
                continue
            told = run.stdout + run.stderr
            expected = f"failed: {output} was not written: the workbook writer failed: "
            if run.returncode != 2 or expected not in told or why not in told:
                failures.append(f"{what}: exit {run.returncode} (expected 2), expected {expected!r} and {why!r}: {told}")
            if "[ERROR]" in told:
                failures.append(f"{what}: the writer's own lines were printed: {told}")
            if os.listdir(full):
                failures.append(f"{what}: files left: {os.listdir(full)}")
    finally:
        subprocess.run(["umount", "-l", full], capture_output=True)
    return failures


def run_case(converter, emulator, env, work, number, what, arguments, status, said, saved):
    output = f"case{number}.xlsx"
    places = {"{out}.xls": windows_path(os.path.join(work, f"case{number}.xls")),
              "{out}": windows_path(os.path.join(work, output)), "{work}": windows_path(work),
              "{grid}": windows_path(GRID), "{employees}": windows_path(EMPLOYEES),
              "{orders}": windows_path(ORDERS), "{labels}": windows_path(LABELS),
              "{examples}": windows_path(EXAMPLES)}

    def place(text):
        for name, path in places.items():
            text = text.replace(name, path)
        return text

    failures = []
    before = snapshot(work)
    try:
        run = subprocess.run(emulator + [converter, "--show-progress", "no"] + [place(a) for a in arguments],
                             capture_output=True, text=True, errors="replace", timeout=HUNG_AFTER_SECONDS,
                             env=env)
    except subprocess.TimeoutExpired:
        return [f"{what}: the run did not end within {HUNG_AFTER_SECONDS} s"]
    told = run.stdout + run.stderr
    if run.returncode != status:
        failures.append(f"{what}: exit {run.returncode}, expected {status}: {told}")
    failures.extend(f"{what}: the tool does not say {place(text)!r}: {told}"
                    for text in said if place(text) not in told)
    if saved is None or saved == NO_WORKBOOK:
        after = snapshot(work)
        if saved == NO_WORKBOOK and after.get(f"case{number}.xls") == b"":
            del after[f"case{number}.xls"]
        changed = sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))
        if changed:
            failures.append(f"{what}: files changed: {changed}")
        return failures
    target, texts = saved
    try:
        failures.extend(f"{what}: {problem}"
                        for problem in check_saved(os.path.join(work, target.replace("{out}", output)), texts))
    except Exception as error:  # a reader that rejects the file fails the case
        failures.append(f"{what}: the reader rejects it: {error!r} (the tool said {told!r})")
    return failures


def main():
    converter, emulator = sys.argv[1], sys.argv[2:]
    env = dict(os.environ)
    env.pop("VELMORA_WINE_LOCALE", None)
    work = tempfile.mkdtemp(prefix="velmora-runs-")

    def own_folder():
        # Each case checks that the files of its folder stay as they were:
        # the folder is its alone, made as prepare() makes it.
        folder = tempfile.mkdtemp(dir=work)
        prepare(folder)
        return folder

    try:
        cases = [(case[0], functools.partial(run_case, converter, emulator, env, own_folder(), number, *case))
                 for number, case in enumerate(CASES)]
        cases.append(("a full disk", functools.partial(check_full_disk, converter, emulator, own_folder())))
        failures = side_by_side("converter runs", each_alone(cases))
        # Alone, once the others have ended: a program without a display
        # that came to make the prefix's desktop would make it without one,
        # and programs started beside it would get no window either.
        failures += in_turn("converter runs", "no display",
                            functools.partial(check_no_display, converter, emulator, own_folder()))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("converter runs", failures)


if __name__ == "__main__":
    sys.exit(main())
