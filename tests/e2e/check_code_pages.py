#!/usr/bin/env python3
"""One ANSI code page per conversion, as velmora-convert.exe keeps it:
sources whose fonts ask for different code pages are refused, and so is a
conversion started under another code page than its own; where no font
names a script the characters choose; --codepage overrides both, and the
characters it lacks are told, once per source, by the run that converts;
--data rows become text of the conversion's code page (read as UTF-8 when
they are, refused when it lacks a character, and bytes that are no text of
it refused with their line and column). Nothing is written when the
tool refuses. openpyxl reads what it writes.

    check_code_pages.py <velmora-convert.exe> <emulator command...>
"""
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

FIXTURES = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
JAPANESE = os.path.join(FIXTURES, "jp_staff_grid.srd")
KOREAN = os.path.join(FIXTURES, "kr_customer_card.srd")
JAPANESE_NO_SCRIPT = os.path.join(FIXTURES, "jp_product_card.srd")
NEW_CUSTOMER = "601\t박지훈\t대구광역시 중구 동성로 5\t신규\r\n"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def prepare(work):
    """The Japanese grid as a painter may leave it, its fonts all Western
    (font.charset 0) over Japanese text; the Korean card's new rows in code
    page 949 and in UTF-8."""
    with open(JAPANESE, "rb") as f:
        text = f.read().decode("utf-16")
    assert 'font.charset="128"' in text
    with open(os.path.join(work, "western_fonts.srd"), "wb") as f:
        f.write(text.replace('font.charset="128"', 'font.charset="0"').encode("utf-16"))
    for name, encoding in (("rows_949.tsv", "cp949"), ("rows_utf8.tsv", "utf-8")):
        with open(os.path.join(work, name), "wb") as f:
            f.write(NEW_CUSTOMER.encode(encoding))
    # The Japanese grid's rows in code page 932, the kana of line 2 cut
    # after the lead byte of its last character.
    with open(os.path.join(work, "rows_lead_byte.tsv"), "wb") as f:
        f.write("1001\t佐藤 小梅\tサトウ コウメ\t営業\t250000\r\n1002\t鈴木 一郎\tスズキ イチロ".encode("cp932")
                + b"\x83" + "\t総務\t230000\r\n".encode("cp932"))
    with open(os.path.join(work, "rows_thai.tsv"), "wb") as f:
        f.write(NEW_CUSTOMER.replace("박지훈", "\u0e01\u0e32\u0e23").encode("utf-8"))


def has_texts(*texts):
    def check(sheet):
        values = [value for row in sheet.values() for value in row]
        return [f"no cell {text!r} among {values}" for text in texts if text not in values]
    return check


LOST = "have no place in ANSI code page"

# what, locale of the prefix (None: code page 1252), arguments ({work} is the
# scratch folder, {out} the workbook), exit status, texts the tool must say
# and texts it must not, and for a saved workbook what its sheet must hold.
CASES = [
    ("a Japanese and a Korean source", None, ["{out}", JAPANESE, KOREAN], 3,
     ["jp_staff_grid.srd: 932", "kr_customer_card.srd: 949", "--codepage"], [LOST], None),
    ("the same in a prefix of one of them", "ja_JP.UTF-8", ["{out}", JAPANESE, KOREAN], 3,
     ["jp_staff_grid.srd: 932", "kr_customer_card.srd: 949", "--codepage"], [LOST], None),
    ("a Japanese source started under code page 1252", None, ["{out}", JAPANESE], 3,
     ["code page 932", "code page 1252"], [LOST], None),
    ("--codepage that the process does not run under", None, ["--codepage", "949", "{out}", KOREAN], 3,
     ["code page 949", "code page 1252"], [LOST], None),
    ("Western fonts over Japanese text: its characters ask for 932", "ja_JP.UTF-8",
     ["{out}", "{work}/western_fonts.srd"], 0, ["converting under ANSI code page 932", "saved"], [LOST],
     has_texts("社員名簿（営業本部）", "佐藤 小梅", "ｽｽﾞｷ ｲﾁﾛｳ")),
    ("--codepage names the same", "ja_JP.UTF-8", ["--codepage", "932", "{out}", "{work}/western_fonts.srd"], 0,
     ["converting under ANSI code page 932", "saved"], [LOST],
     has_texts("社員名簿（営業本部）", "佐藤 小梅", "ｽｽﾞｷ ｲﾁﾛｳ")),
    # The title (and the print document's name), the labels and the rows: 68
    # characters, each a "?" but for the full-width letter, digits and
    # brackets and the middle dot, which become their Western look-alikes.
    ("--codepage 1252 over Japanese characters: told, and saved", None,
     ["--codepage", "1252", "{out}", JAPANESE_NO_SCRIPT], 0,
     ["velmora-convert: warning: ", "jp_product_card.srd: 68 characters have no place in ANSI code page 1252 and "
      "become \"?\" or look-alikes (code page 932 holds them: --codepage 932)", "saved"], [],
     has_texts("?????", "??ID:", "?????(?)", "A4????10???")),
    ("the code-page question tells no loss", None,
     ["--which-codepage", "--codepage", "1252", "{out}", JAPANESE_NO_SCRIPT], 0, ["1252"], [LOST, "warning"],
     None),
    ("--data rows in code page 949", "ko_KR.UTF-8", ["{out}", "--data", "{work}/rows_949.tsv", KOREAN], 0,
     ["converting under ANSI code page 949", "saved"], [LOST],
     has_texts("박지훈", "대구광역시 중구 동성로 5", "신규")),
    ("--data rows in UTF-8 under code page 949", "ko_KR.UTF-8", ["{out}", "--data", "{work}/rows_utf8.tsv", KOREAN],
     0, ["converting under ANSI code page 949", "saved"], [LOST],
     has_texts("박지훈", "대구광역시 중구 동성로 5", "신규")),
    ("--data rows in UTF-8 that code page 949 lacks", "ko_KR.UTF-8",
     ["{out}", "--data", "{work}/rows_thai.tsv", KOREAN], 2, ["rows_thai.tsv: line 1 holds U+0E01", "code page 949"],
     [], None),
    ("--data with a lead byte of code page 932 alone", "ja_JP.UTF-8",
     ["{out}", "--data", "{work}/rows_lead_byte.tsv", JAPANESE], 2,
     ["converting under ANSI code page 932", "rows_lead_byte.tsv: line 2, column kana: its bytes are not text of "
      "ANSI code page 932, the conversion's, and the file is not UTF-8 either"], [], None),
    # The file is named once, with why.
    ("a source that does not exist", None, ["{out}", "{work}/missing.srd"], 2,
     ["missing.srd: cannot open the file"], [], None),
]


def run_case(converter, emulator, work, number, what, locale, arguments, status, said, unsaid, check):
    # The workbook in a folder of its own; the sources and rows that
    # prepare() made are only read.
    folder = os.path.join(work, f"case{number}")
    os.mkdir(folder)
    output = os.path.join(folder, f"case{number}.xlsx")
    args = ["--show-progress", "no"]
    for argument in arguments:
        argument = argument.replace("{out}", output).replace("{work}", work)
        args.append(windows_path(argument) if argument.startswith("/") else argument)
    env = dict(os.environ)
    env.pop("VELMORA_WINE_LOCALE", None)
    if locale:
        env["VELMORA_WINE_LOCALE"] = locale
    run = subprocess.run(emulator + [converter] + args, capture_output=True, text=True, timeout=600, env=env)
    told = run.stdout + run.stderr
    failures = []
    if run.returncode != status:
        failures.append(f"{what}: exit {run.returncode}, expected {status}: {told}")
    failures += [f"{what}: the tool does not say {text!r}: {told}" for text in said if text not in told]
    failures += [f"{what}: the tool says {text!r}: {told}" for text in unsaid if text in told]
    if check is None:
        if os.path.exists(output):
            failures.append(f"{what}: a workbook was written")
    elif not os.path.exists(output):
        failures.append(f"{what}: no workbook")
    else:
        try:
            failures += [f"{what}: {problem}" for problem in check(read_workbook(output)[0])]
        except Exception as error:  # a reader that rejects the file fails the case
            failures.append(f"{what}: the reader rejects it: {error!r} (the tool said {told!r})")
    return failures


def main():
    converter, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-codepages-")
    try:
        prepare(work)
        failures = side_by_side("code pages", each_alone(
            [(case[0], functools.partial(run_case, converter, emulator, work, number, *case))
             for number, case in enumerate(CASES)]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return report("code pages", failures)


if __name__ == "__main__":
    sys.exit(main())
