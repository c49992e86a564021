#!/usr/bin/python3
"""Checks the workbooks that exports_tests wrote, with readers we did not write.

usage: check_exported_workbooks.py <folder>

The folder holds the workbooks and expected.tsv: one fact a line,
"<file>\t<fact>\t<value>". Facts: "sheets" (names in order, '|'-separated);
per sheet, '|'-separated in sheet order: "gridlines" (1 shown, 0 hidden),
"frozen" (1 or 0), "first_column" (letter of the leftmost column holding a
cell, "-" for none), "paper" (paper size, 0 for none); and "cells", the
number of cells in the whole book. .xlsx files are read
with openpyxl, .xls files with xlrd.
"""
import os
import sys

import openpyxl
import xlrd
from openpyxl.utils import get_column_letter


class XlsxBook:
    def __init__(self, path):
        self.book = openpyxl.load_workbook(path)

    def sheets(self):
        return self.book.worksheets

    def name(self, sheet):
        return sheet.title

    def gridlines(self, sheet):
        return sheet.sheet_view.showGridLines is not False

    def frozen(self, sheet):
        return sheet.freeze_panes is not None

    def columns(self, sheet):
        return [column for (_, column) in sheet._cells]

    def paper(self, sheet):
        return int(sheet.page_setup.paperSize or 0)


class XlsBook:
    def __init__(self, path):
        self.book = xlrd.open_workbook(path, formatting_info=True)

    def sheets(self):
        return self.book.sheets()

    def name(self, sheet):
        return sheet.name

    def gridlines(self, sheet):
        return bool(sheet.show_grid_lines)

    def frozen(self, sheet):
        return bool(sheet.panes_are_frozen)

    def columns(self, sheet):
        return [
            column + 1
            for row in range(sheet.nrows)
            for column in range(sheet.row_len(row))
            if sheet.cell_type(row, column) != xlrd.XL_CELL_EMPTY
        ]

    def paper(self, sheet):
        raise ValueError("the paper size of .xls sheets is not read")


def fact_of(book, fact):
    if fact == "sheets":
        return "|".join(book.name(sheet) for sheet in book.sheets())
    if fact == "cells":
        return str(sum(len(book.columns(sheet)) for sheet in book.sheets()))
    per_sheet = {
        "gridlines": lambda sheet: "1" if book.gridlines(sheet) else "0",
        "frozen": lambda sheet: "1" if book.frozen(sheet) else "0",
        "first_column": lambda sheet: get_column_letter(min(book.columns(sheet)))
        if book.columns(sheet)
        else "-",
        "paper": lambda sheet: str(book.paper(sheet)),
    }
    if fact not in per_sheet:
        raise ValueError("unknown fact " + fact)
    return "|".join(per_sheet[fact](sheet) for sheet in book.sheets())


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    expected = os.path.join(folder, "expected.tsv")
    if not os.path.exists(expected):
        print("no " + expected + ": exports_tests wrote no workbook to check", file=sys.stderr)
        return 1
    books = {}
    checked = failed = 0
    with open(expected, encoding="latin-1") as lines:
        for line in lines:
            file_name, fact, value = line.rstrip("\n").split("\t")
            path = os.path.join(folder, file_name)
            try:
                if path not in books:
                    reader = XlsBook if file_name.lower().endswith(".xls") else XlsxBook
                    books[path] = reader(path)
                actual = fact_of(books[path], fact)
            except Exception as error:  # a workbook the reader refuses is a failure
                actual = "<" + type(error).__name__ + ": " + str(error) + ">"
            checked += 1
            if actual != value:
                failed += 1
                print("%s: %s is %r, expected %r" % (file_name, fact, actual, value))
    print("%d facts checked, %d wrong" % (checked, failed))
    return 1 if failed or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
