"""Reads the hand-assembled workbooks of biff_sample_workbook with xlrd.

Usage: check_with_xlrd.py <work dir> <emulator and program ...>
Runs the program (through the emulator, under code page 936) to write the
workbooks into the work directory, then checks texts, numbers and formats.
"""
import os
import shutil
import subprocess
import sys

import olefile
import xlrd

failures = []


def expect(label, actual, expected):
    if actual != expected:
        shown = repr(actual) if len(repr(actual)) < 200 else repr(actual)[:200] + "..."
        failures.append("%s: got %s, expected %r" % (label, shown, expected))


def check_tiny(path):
    """A workbook whose Workbook stream lives in the mini stream."""
    ole = olefile.OleFileIO(path)
    size = ole.get_size("Workbook")
    ole.close()
    expect("tiny Workbook stream below the cut-off", size < 4096, True)
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    expect("tiny rows", (sheet.nrows, sheet.ncols), (1, 2))
    expect("tiny text", sheet.cell_value(0, 0), "Hello")
    expect("tiny number", sheet.cell_value(0, 1), 3.25)
    expect("tiny number format", book.format_map[book.xf_list[sheet.cell_xf_index(0, 1)].format_key].format_str,
           "0.000")


def main():
    work = os.path.abspath(sys.argv[1])
    command = sys.argv[2:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, VELMORA_WINE_LOCALE="zh_CN.UTF-8")
    result = subprocess.run(command + ["Z:" + work.replace("/", "\\")], env=env)
    if result.returncode != 0:
        print("writer failed with", result.returncode)
        return 1
    check_tiny(os.path.join(work, "tiny.xls"))
    path = os.path.join(work, "sample.xls")

    book = xlrd.open_workbook(path, formatting_info=True)
    expect("sheet names", book.sheet_names(), ["数据"])
    sheet = book.sheet_by_index(0)
    expect("rows", sheet.nrows, 4)
    expect("columns", sheet.ncols, 3)
    text, number = xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER
    cells = {
        (0, 0): (text, "Hello", 15),
        (0, 1): (text, "L" * 10000, 15),
        (0, 2): (text, "m" * 5000 + "中文" * 2500, 15),
        (1, 0): (text, "宋体√", 16),
        (1, 1): (number, 3.25, 15),
        (1, 2): (number, -1e10, 16),
        (2, 0): (text, "", 15),
        (2, 1): (number, 45322.0, 16),
        (3, 0): (text, "Hello", 15),
    }
    for (row, col), (kind, value, xf) in cells.items():
        cell = sheet.cell(row, col)
        expect("type of %d,%d" % (row, col), cell.ctype, kind)
        expect("value of %d,%d" % (row, col), cell.value, value)
        expect("format of %d,%d" % (row, col), cell.xf_index, xf)

    expect("default font", book.font_list[0].name, "宋体")
    expect("default font height", book.font_list[0].height, 220)
    rich = book.xf_list[16]
    font = book.font_list[rich.font_index]
    expect("font index", rich.font_index, 5)
    expect("font name", font.name, "Arial")
    expect("font height", font.height, 280)
    expect("font weight", font.weight, 700)
    expect("font italic", font.italic, 1)
    expect("font underline", font.underline_type, 1)
    expect("font colour", book.colour_map[font.colour_index], (0x12, 0x34, 0x56))
    expect("number format", book.format_map[rich.format_key].format_str, "0.000")
    expect("horizontal alignment", rich.alignment.hor_align, 2)
    expect("vertical alignment", rich.alignment.vert_align, 1)
    expect("wrap", rich.alignment.text_wrapped, 1)
    for side in ("left", "right", "top", "bottom"):
        expect(side + " border", getattr(rich.border, side + "_line_style"), 1)
        expect(side + " border colour", book.colour_map[getattr(rich.border, side + "_colour_index")], (255, 0, 0))
    expect("fill pattern", rich.background.fill_pattern, 1)
    expect("fill colour", book.colour_map[rich.background.pattern_colour_index], (0xAB, 0xCD, 0xEF))

    for failure in failures:
        print(failure)
    print("checked", len(cells), "cells,", len(failures), "failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
