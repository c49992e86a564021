"""The cells that a merged range covers (each of its cells but the first),
as readers we did not write find them in a workbook: none may hold a value.
Excel shows only a merge's first cell and hides what the others hold, so a
value there is lost to the reader of the sheet, while LibreOffice's text
export still prints it (a covered 0 in a date format prints "12/30/1899").
In .xls a covered cell is a blank record (BLANK or MULBLANK) or none at all,
never a number or a text, an empty one included.

- openpyxl drops the values of covered cells when it reads merges, so the
  values are read in its read-only mode, which keeps every cell as written;
- xlrd (formatting_info=True) gives the merges and every cell's record type;
- LibreOffice's CSV export of the first sheet, where the check has one."""
import csv

import openpyxl
import xlrd

XLS_CELL_TYPES = {xlrd.XL_CELL_NUMBER: "a number", xlrd.XL_CELL_TEXT: "a text", xlrd.XL_CELL_DATE: "a date",
                  xlrd.XL_CELL_BOOLEAN: "a boolean", xlrd.XL_CELL_ERROR: "an error"}


def column_name(column):
    name = ""
    column += 1
    while column > 0:
        column, rest = divmod(column - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def cell_name(row, column):
    return f"{column_name(column)}{row + 1}"


def range_name(first_row, last_row, first_column, last_column):
    return f"{cell_name(first_row, first_column)}:{cell_name(last_row, last_column)}"


def covered_cells(merges):
    """{(row, column): the range's name} for merges given as (first row,
    last row, first column, last column), 0-based and inclusive."""
    covered = {}
    for first_row, last_row, first_column, last_column in merges:
        name = range_name(first_row, last_row, first_column, last_column)
        for row in range(first_row, last_row + 1):
            for column in range(first_column, last_column + 1):
                if (row, column) != (first_row, first_column):
                    covered[(row, column)] = name
    return covered


def xlsx_merges(path):
    """Per sheet title, its merges (0-based, inclusive)."""
    book = openpyxl.load_workbook(path)
    return {ws.title: [(r.min_row - 1, r.max_row - 1, r.min_col - 1, r.max_col - 1) for r in ws.merged_cells.ranges]
            for ws in book.worksheets}


def xlsx_problems(path):
    problems = []
    merges = xlsx_merges(path)
    book = openpyxl.load_workbook(path, read_only=True)
    try:
        for ws in book.worksheets:
            covered = covered_cells(merges.get(ws.title, []))
            if not covered:
                continue
            for row in ws.iter_rows():
                for cell in row:
                    value = getattr(cell, "value", None)
                    if value is None or not hasattr(cell, "row"):
                        continue
                    key = (cell.row - 1, cell.column - 1)
                    if key in covered:
                        problems.append(f"sheet {ws.title}: {cell_name(*key)}, covered by the merge {covered[key]}, "
                                        f"holds {value!r}")
    finally:
        book.close()
    return problems


def xls_problems(path):
    problems = []
    book = xlrd.open_workbook(path, formatting_info=True)
    for ws in book.sheets():
        merges = [(r0, r1 - 1, c0, c1 - 1) for r0, r1, c0, c1 in ws.merged_cells]
        for (row, column), name in sorted(covered_cells(merges).items()):
            if row >= ws.nrows or column >= ws.row_len(row):
                continue
            kind = ws.cell_type(row, column)
            if kind not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                problems.append(f"sheet {ws.name}: {cell_name(row, column)}, covered by the merge {name}, is "
                                f"{XLS_CELL_TYPES.get(kind, kind)} ({ws.cell_value(row, column)!r}), not a blank")
    return problems


def problems_in(path):
    """What covered cells of the workbook hold, one line each."""
    return xls_problems(path) if path.lower().endswith(".xls") else xlsx_problems(path)


def read_csv(path):
    """The rows of LibreOffice's CSV export; its first row and column are
    the sheet's row 1 and column A."""
    with open(path, encoding="utf-8", errors="replace", newline="") as f:
        return list(csv.reader(f))


def csv_problems(path, merges):
    """What LibreOffice prints for covered cells of the first sheet, given
    its merges (0-based, inclusive)."""
    problems = []
    rows = read_csv(path)
    for (row, column), name in sorted(covered_cells(merges).items()):
        if row < len(rows) and column < len(rows[row]) and rows[row][column] != "":
            problems.append(f"LibreOffice prints {rows[row][column]!r} in {cell_name(row, column)}, covered by the "
                            f"merge {name}")
    return problems
