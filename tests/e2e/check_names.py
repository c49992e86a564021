#!/usr/bin/env python3
"""Names in any script, and what velmora-convert.exe prints of them, run
under Wine as ./velmora convert runs it:

- Sources, outputs, folders and --data files named in Japanese or with
  accents open and are written under any code page: where the conversion's
  code page holds the name the library is given it, else the workbook goes
  through a staging name it holds in the same folder (an existing file's
  copy, which the library asks about) and the result line names the
  user's file.
- A sheet name taken from a file name asks for its code page where the
  sources leave the choice open; one the code page cannot hold becomes
  "Sheet<n>", with a warning.
- An existing file whose name differs from the output's in letter case
  only is the output: the overwrite question and the result name it.
- --open-excel-file offers the workbook by the user's name, also where it
  was written under a staging name, and Yes opens that file.
- Every line the tool prints is UTF-8, the library's messages too (the
  overwrite question in simplified Chinese under code page 936).
- --data refusals name the file as given and the column by its name in the
  DataWindow's table.
- A composite given alone without --composite goes through Report2Excel,
  said in one line; beside other sources it is refused with the hint.
openpyxl and xlrd read what is written.

    check_names.py <velmora-convert.exe> <emulator command...>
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
from side_by_side import side_by_side  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.abspath(os.path.join(HERE, "..", "fixtures"))
EXAMPLES = os.path.abspath(os.path.join(HERE, "..", "..", "examples"))
# Four columns, ASCII text, Western fonts.
GRID = os.path.join(FIXTURES, "shipment_log_grid.srd")
# Japanese text and fonts (font.charset 128), UTF-16.
JAPANESE = os.path.join(FIXTURES, "jp_staff_grid.srd")
HUNG_AFTER_SECONDS = 300

STAFF = "社員リスト"        # kana: code page 932
SHIPMENTS = "出荷リスト"    # the name of an ASCII source, which asks for 932
REPORT = "報告"
EXISTING = "既存"
FOLDER = "日本語フォルダ"
FRENCH = "résumé2"
UNHELD_SHEET = "Ünïcødé ✓"  # no ANSI code page has the check mark


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def prepare(work):
    shutil.copy(JAPANESE, os.path.join(work, STAFF + ".srd"))
    shutil.copy(GRID, os.path.join(work, SHIPMENTS + ".srd"))
    shutil.copy(GRID, os.path.join(work, "grid.srd"))
    shutil.copy(os.path.join(EXAMPLES, "branch_staff_grid.srd"), os.path.join(work, FRENCH + ".srd"))
    os.mkdir(os.path.join(work, FOLDER))
    for name in (EXISTING + ".xlsx", "Out.Xlsx", "Case.Xlsx", "fleet.xlsx"):
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"an earlier workbook")
    # The aging report's rows, marked UTF-8 but for a Latin-1 byte in the
    # first value: the column of its table is rep_name, the header object
    # that shows it rep_name_h.
    with open(os.path.join(work, "データ.tsv"), "wb") as f:
        f.write(codecs.BOM_UTF8 + b"M\xfcller\tAcme\t1\t2024-01-02\t2024-02-01\t10.00\t0.00\r\n")


def listing(work):
    return sorted(name for name in os.listdir(work))


def sheet_holds(number, title, *texts):
    """Sheet `number` (from 0) is named `title` and holds each text."""
    def check(sheets):
        if len(sheets) <= number:
            return [f"{len(sheets)} sheets, no sheet {number + 1}"]
        sheet = sheets[number]
        values = [value for row in sheet.values() for value in row]
        return ([f"sheet {number + 1} is named {sheet.name!r}, not {title!r}"] if sheet.name != title else []) + [
            f"no cell {text!r} in sheet {title!r}" for text in texts if text not in values]
    return check


def all_of(*checks):
    return lambda sheets: [problem for check in checks for problem in check(sheets)]


# what, locale of the prefix (None: code page 1252), arguments ({work} is the
# scratch folder as the program sees it), exit status, texts the tool must
# say, texts it must not, the workbook to read back (a name in the scratch
# folder, None: nothing is written and every file stays as it was) with what
# its sheets must hold, and the files that must be in the folder besides
# the others, or None to leave the folder's listing unchecked.
CASES = [
    ("a Japanese source's code page, asked under 1252", None,
     ["--which-codepage", f"{{work}}\\{REPORT}.xlsx", f"{{work}}\\{STAFF}.srd"], 0, ["932"], [], None, None),
    ("an ASCII source named in Japanese asks for 932", None,
     ["--which-codepage", "{work}\\out.xlsx", f"{{work}}\\{SHIPMENTS}.srd"], 0, ["932"], [], None, None),
    ("a sheet name given instead of the file's", None,
     ["--which-codepage", "{work}\\out.xlsx", "--sheet", "Shipments", f"{{work}}\\{SHIPMENTS}.srd"], 0, ["1252"], [],
     None, None),
    ("a Japanese source into a workbook with a Japanese name", "ja_JP.UTF-8",
     [f"{{work}}\\{REPORT}.xlsx", f"{{work}}\\{STAFF}.srd"], 0,
     ["converting under ANSI code page 932", f"saved {{work}}\\{REPORT}.xlsx"], ["warning"],
     (f"{REPORT}.xlsx", sheet_holds(0, STAFF, "社員名簿（営業本部）", "佐藤 小梅")), None),
    ("an ASCII source named in Japanese, as .xls", "ja_JP.UTF-8",
     [f"{{work}}\\{REPORT}.xls", f"{{work}}\\{SHIPMENTS}.srd"], 0, [f"saved {{work}}\\{REPORT}.xls"], ["warning"],
     (f"{REPORT}.xls", sheet_holds(0, SHIPMENTS, "Rotterdam")), None),
    # Code page 1252 has no name for these: the library writes a staging
    # name in the same folder, moved to the user's name.
    ("a new workbook named in Japanese under 1252", None, [f"{{work}}\\{REPORT}1252.xlsx", "{work}\\grid.srd"], 0,
     ["converting under ANSI code page 1252", f"saved {{work}}\\{REPORT}1252.xlsx"], ["warning"],
     (f"{REPORT}1252.xlsx", sheet_holds(0, "grid", "Rotterdam", "Gdansk")), [f"{REPORT}1252.xlsx"]),
    # The library would offer the staging file before it is moved: the tool
    # offers the workbook at its own name in the library's words, and opens
    # that (the tests' Wine prefixes have no program for a workbook, so
    # the shell says so).
    ("--open-excel-file with a name the code page holds", None,
     ["--open-excel-file", "{work}\\offered.xlsx", "{work}\\grid.srd"], 0,
     ["message: Tips: The file {work}\\offered.xlsx generated success! Do you want to open it?",
      "saved {work}\\offered.xlsx"], ["vlm", "warning"], ("offered.xlsx", sheet_holds(0, "grid", "Rotterdam")),
     ["offered.xlsx"]),
    ("--open-excel-file with a workbook named in Japanese under 1252", None,
     ["--open-excel-file", f"{{work}}\\{REPORT}offered.xlsx", "{work}\\grid.srd"], 0,
     [f"message: Tips: The file {{work}}\\{REPORT}offered.xlsx generated success! Do you want to open it?",
      f"saved {{work}}\\{REPORT}offered.xlsx"], ["vlm", "warning"],
     (f"{REPORT}offered.xlsx", sheet_holds(0, "grid", "Rotterdam")), [f"{REPORT}offered.xlsx"]),
    ("the same answered Yes, over the file", None,
     ["--open-excel-file", "--answer-messages", "yes", "--ignore-exists", f"{{work}}\\{REPORT}offered.xlsx",
      "{work}\\grid.srd"], 0,
     [f"message: Tips: The file {{work}}\\{REPORT}offered.xlsx generated success! Do you want to open it?",
      f"velmora-convert: warning: {{work}}\\{REPORT}offered.xlsx was not opened: no program is set to open its type",
      f"saved {{work}}\\{REPORT}offered.xlsx"], ["vlm"],
     (f"{REPORT}offered.xlsx", sheet_holds(0, "grid", "Rotterdam")), []),
    ("the same as .xls", None, [f"{{work}}\\{REPORT}1252.xls", "{work}\\grid.srd"], 0,
     [f"saved {{work}}\\{REPORT}1252.xls"], [], (f"{REPORT}1252.xls", sheet_holds(0, "grid", "Rotterdam")),
     [f"{REPORT}1252.xls"]),
    ("in a folder named in Japanese", None, [f"{{work}}\\{FOLDER}\\{REPORT}.xlsx", "{work}\\grid.srd"], 0,
     [f"saved {{work}}\\{FOLDER}\\{REPORT}.xlsx"], [],
     (f"{FOLDER}/{REPORT}.xlsx", sheet_holds(0, "grid", "Rotterdam")), []),
    # An existing file is given to the library as a copy under a staging
    # name: the library asks about it as it names it, and the workbook
    # replaces the file once saved.
    ("an existing workbook named in Japanese, no --ignore-exists", None,
     [f"{{work}}\\{EXISTING}.xlsx", "{work}\\grid.srd"], 2,
     ["message: Warning: The file {work}\\vlm", ".xlsx already exists",
      f"failed: {{work}}\\{EXISTING}.xlsx was not written: it exists already"], [], None, None),
    ("the same with --ignore-exists", None, ["--ignore-exists", f"{{work}}\\{EXISTING}.xlsx", "{work}\\grid.srd"], 0,
     [f"saved {{work}}\\{EXISTING}.xlsx"], [], (f"{EXISTING}.xlsx", sheet_holds(0, "grid", "Rotterdam")), []),
    ("a source and workbook named with accents", None, [f"{{work}}\\{FRENCH}.srd", f"{{work}}\\{FRENCH}.xlsx"], 0,
     [f"saved {{work}}\\{FRENCH}.xlsx"], ["warning"],
     (f"{FRENCH}.xlsx", sheet_holds(0, FRENCH, "Hélène Dubois")), [f"{FRENCH}.xlsx"]),
    # The output found in another letter case is the one written and named.
    ("an output in another letter case, --ignore-exists", None,
     ["--ignore-exists", "{work}\\out.XLSX", "{work}\\grid.srd"], 0, ["saved {work}\\Out.Xlsx"],
     ["out.XLSX"], ("Out.Xlsx", sheet_holds(0, "grid", "Rotterdam")), []),
    ("an output in another letter case, asked", None, ["{work}\\case.xlsx", "{work}\\grid.srd"], 2,
     ["message: Warning: The file {work}\\Case.Xlsx already exists",
      "failed: {work}\\Case.Xlsx was not written: it exists already"], ["case.xlsx"], None, None),
    ("a sheet name the code page lacks a character of", None,
     ["{work}\\unheld.xlsx", "--sheet", UNHELD_SHEET, "{work}\\grid.srd"], 0,
     [f"velmora-convert: warning: {{work}}\\grid.srd: its sheet name \"{UNHELD_SHEET}\" holds \"✓\", which ANSI "
      "code page 1252, the conversion's, lacks: the sheet is named \"Sheet1\"", "saved {work}\\unheld.xlsx"], [],
     ("unheld.xlsx", sheet_holds(0, "Sheet1", "Rotterdam")), None),
    ("the library's question in simplified Chinese", "zh_CN.UTF-8",
     ["{work}\\fleet.xlsx", os.path.join(EXAMPLES, "fleet_vehicles_grid.srd")], 2,
     ["converting under ANSI code page 936", "message: 警告: 文件 {work}\\fleet.xlsx 已经存在",
      "failed: {work}\\fleet.xlsx was not written: it exists already"], [], None, None),
    ("--data bytes that are not UTF-8, in a file named in Japanese", None,
     ["{work}\\aging.xlsx", "--data", "{work}\\データ.tsv", os.path.join(EXAMPLES, "invoice_aging_report.srd")], 2,
     ["failed: {work}\\aging.xlsx was not written: {work}\\データ.tsv: line 1, column rep_name: its bytes are not "
      "UTF-8"], ["rep_name_h"], None, None),
    ("a composite given alone", None,
     ["--lib", EXAMPLES, "{work}\\review.xlsx", os.path.join(EXAMPLES, "branch_review.srd")], 0,
     ["branch_review.srd, a composite DataWindow, through Report2Excel", "saved {work}\\review.xlsx",
      "report dw_web has DataWindow.Processing 3: it gets no sheet"], [],
     ("review.xlsx", all_of(sheet_holds(0, "Sheet1", "Beatriz Lomeli"), sheet_holds(1, "Sheet2", "Sponsorship"))),
     None),
    ("a composite beside another source", None,
     ["--lib", EXAMPLES, "{work}\\review2.xlsx", os.path.join(EXAMPLES, "branch_review.srd"), "{work}\\grid.srd"], 3,
     ["branch_review.srd is a composite DataWindow", "convert it alone", "--composite no"], [], None, None),
]


# Cases that run in the folder the case before them left: the workbook it
# wrote is the file they write over.
FOLLOW_THE_CASE_BEFORE = {"the same answered Yes, over the file"}


def chains(cases):
    """The cases in runs that keep their order: each alone, but for one that
    follows the case before it."""
    runs = []
    for case in cases:
        if case[0] in FOLLOW_THE_CASE_BEFORE:
            runs[-1].append(case)
        else:
            runs.append([case])
    return runs


def run_case(converter, emulator, work, case):
    what, locale, arguments, status, said, unsaid, saved, listed = case
    failures = []
    arguments = ["--show-progress", "no"] + [
        windows_path(a) if a.startswith("/") else a.replace("{work}", windows_path(work)) for a in arguments]
    env = dict(os.environ)
    env.pop("VELMORA_WINE_LOCALE", None)
    if locale:
        env["VELMORA_WINE_LOCALE"] = locale
    before = {name: open(os.path.join(work, name), "rb").read() for name in listing(work)
              if os.path.isfile(os.path.join(work, name))}
    try:
        run = subprocess.run(emulator + [converter] + arguments, capture_output=True, timeout=HUNG_AFTER_SECONDS,
                             env=env)
    except subprocess.TimeoutExpired:
        failures.append(f"{what}: the run did not end within {HUNG_AFTER_SECONDS} s")
        return failures
    try:
        told = run.stdout.decode("utf-8") + run.stderr.decode("utf-8")
    except UnicodeDecodeError as error:
        failures.append(f"{what}: a line is not UTF-8 ({error}): {run.stdout + run.stderr!r}")
        return failures
    if run.returncode != status:
        failures.append(f"{what}: exit {run.returncode}, expected {status}: {told}")
    for text in said:
        text = text.replace("{work}", windows_path(work))
        if text not in told:
            failures.append(f"{what}: the tool does not say {text!r}: {told}")
    failures.extend(f"{what}: the tool says {text!r}: {told}" for text in unsaid if text in told)
    if saved is None:
        after = {name: open(os.path.join(work, name), "rb").read() for name in listing(work)
                 if os.path.isfile(os.path.join(work, name))}
        if after != before:
            failures.append(f"{what}: files changed: {sorted(set(before) ^ set(after))} "
                            f"{[n for n in before if n in after and before[n] != after[n]]}")
        return failures
    name, check = saved
    try:
        failures.extend(f"{what}: {problem}" for problem in check(read_workbook(os.path.join(work, name))))
    except Exception as error:  # a reader that rejects the file fails the case
        failures.append(f"{what}: the reader rejects {name}: {error!r} (the tool said {told!r})")
    if listed is not None:
        came = sorted(set(listing(work)) - set(before) - {FOLDER})
        if came != sorted(listed):
            failures.append(f"{what}: files that came: {came}, expected {sorted(listed)}")
    if any(name.startswith("vlm") for name in listing(work) + listing(os.path.join(work, FOLDER))):
        failures.append(f"{what}: a staging or save file is left: {listing(work)}")
    return failures


def main():
    converter, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-names-")

    def in_own_folder(run):
        """A run of cases in a folder of its own, as prepare() makes it."""
        folder = tempfile.mkdtemp(dir=work)
        prepare(folder)
        return [(case[0], functools.partial(run_case, converter, emulator, folder, case)) for case in run]

    try:
        failures = side_by_side("names", [in_own_folder(run) for run in chains(CASES)])
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("names", failures)


if __name__ == "__main__":
    sys.exit(main())
