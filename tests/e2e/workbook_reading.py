"""Reading converted workbooks back with readers we did not write:
openpyxl for .xlsx and xlrd for .xls, into one plain shape that the checks
compare with what a person reads on the DataWindow's printed page."""
import datetime

import openpyxl
import openpyxl.utils
import xlrd


class Cell:
    """One non-empty cell: its value as the reader gives it (text, number
    or, for a date format, a datetime), and the look the checks ask for."""

    def __init__(self, row, column, value, is_date=False, bold=False, italic=False, number_format="",
                 borders=(False, False, False, False), fill=None, font_name=None, align="general", wrap=False,
                 font_color=None):
        self.row = row          # 0-based
        self.column = column    # 0-based
        self.value = value
        self.is_date = is_date
        self.bold = bold
        self.italic = italic
        self.number_format = number_format
        self.borders = borders  # left, right, top, bottom: any line there
        self.fill = fill        # (r, g, b) or None
        self.font_name = font_name
        self.align = align      # horizontal: "general", "left", "center" or "right"
        self.wrap = wrap
        self.font_color = font_color  # (r, g, b) or None for the default

    def __repr__(self):
        return f"Cell({self.row},{self.column},{self.value!r})"


class Sheet:
    def __init__(self, name):
        self.name = name
        self.cells = {}         # (row, column) -> Cell, also format-only cells with borders
        self.merged = []        # (first row, last row, first column, last column), 0-based
        self.frozen_rows = 0
        self.title_rows = None  # (first, last) 0-based, or None
        self.row_breaks = []    # rows that begin a new page, 0-based
        self.column_widths = {}  # column (0-based) -> width in characters, where set
        self.row_heights = {}    # row (0-based) -> height in points, where set
        self.landscape = False

    def values(self):
        """The non-empty values row by row, left to right; empty rows are left
        out: the page as a person reads it."""
        rows = {}
        for (row, column), cell in sorted(self.cells.items()):
            if cell.value is None or cell.value == "":
                continue
            rows.setdefault(row, []).append(cell.value)
        return [rows[row] for row in sorted(rows)]

    def find(self, value):
        for key in sorted(self.cells):
            if self.cells[key].value == value:
                return self.cells[key]
        return None


HORIZONTAL = {0: "general", 1: "left", 2: "center", 3: "right"}


def xlsx_rgb(colour):
    rgb = colour.rgb if colour is not None else None
    if isinstance(rgb, str) and len(rgb) >= 6:
        return tuple(int(rgb[-6:][i:i + 2], 16) for i in (0, 2, 4))
    return None


def read_xlsx(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        sheet = Sheet(ws.title)
        for row in ws.iter_rows():
            for c in row:
                border = c.border
                borders = tuple(bool(side is not None and side.style) for side in
                                (border.left, border.right, border.top, border.bottom))
                fill = None
                if c.fill is not None and c.fill.fill_type == "solid" and c.fill.fgColor is not None:
                    rgb = c.fill.fgColor.rgb
                    if isinstance(rgb, str) and len(rgb) >= 6:
                        fill = tuple(int(rgb[-6:][i:i + 2], 16) for i in (0, 2, 4))
                if c.value is None and not any(borders) and fill is None:
                    continue
                sheet.cells[(c.row - 1, c.column - 1)] = Cell(
                    c.row - 1, c.column - 1, c.value, isinstance(c.value, datetime.datetime),
                    bool(c.font.b), bool(c.font.i), c.number_format, borders, fill, c.font.name,
                    c.alignment.horizontal or "general", bool(c.alignment.wrap_text), xlsx_rgb(c.font.color))
        for letter, dimension in ws.column_dimensions.items():
            if dimension.width:
                for column in range(dimension.min or openpyxl.utils.column_index_from_string(letter),
                                    (dimension.max or openpyxl.utils.column_index_from_string(letter)) + 1):
                    sheet.column_widths[column - 1] = dimension.width
        for row, dimension in ws.row_dimensions.items():
            if dimension.height is not None:
                sheet.row_heights[row - 1] = dimension.height
        for merged in ws.merged_cells.ranges:
            sheet.merged.append((merged.min_row - 1, merged.max_row - 1, merged.min_col - 1, merged.max_col - 1))
        if ws.freeze_panes:
            sheet.frozen_rows = ws[ws.freeze_panes].row - 1
        if ws.print_title_rows:
            first, last = ws.print_title_rows.replace("$", "").split(":")
            sheet.title_rows = (int(first) - 1, int(last) - 1)
        sheet.row_breaks = sorted(b.id for b in ws.row_breaks.brk)
        sheet.landscape = ws.page_setup.orientation == "landscape"
        sheets.append(sheet)
    return sheets


def read_xls(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for ws in book.sheets():
        sheet = Sheet(ws.name)
        # Only the first cell of a merged range shows; Excel hides what the
        # others hold, as openpyxl does.
        hidden = set()
        for first_row, end_row, first_column, end_column in ws.merged_cells:
            for r in range(first_row, end_row):
                for c in range(first_column, end_column):
                    if (r, c) != (first_row, first_column):
                        hidden.add((r, c))
        for row in range(ws.nrows):
            for column in range(ws.ncols):
                if (row, column) in hidden:
                    continue
                c = ws.cell(row, column)
                xf = book.xf_list[c.xf_index]
                font = book.font_list[xf.font_index]
                b = xf.border
                borders = (b.left_line_style > 0, b.right_line_style > 0, b.top_line_style > 0,
                           b.bottom_line_style > 0)
                value = c.value
                is_date = False
                number_format = book.format_map[xf.format_key].format_str
                if c.ctype == xlrd.XL_CELL_EMPTY or c.ctype == xlrd.XL_CELL_BLANK:
                    value = None
                elif c.ctype == xlrd.XL_CELL_DATE:
                    value = xlrd.xldate.xldate_as_datetime(c.value, book.datemode)
                    is_date = True
                fill = None
                if xf.background.fill_pattern == 1:
                    colour = book.colour_map.get(xf.background.pattern_colour_index)
                    if colour is not None:
                        fill = tuple(colour)
                if value is None and not any(borders) and fill is None:
                    continue
                colour = book.colour_map.get(font.colour_index)
                sheet.cells[(row, column)] = Cell(row, column, value, is_date, bool(font.bold), bool(font.italic),
                                                  number_format, borders, fill, font.name,
                                                  HORIZONTAL.get(xf.alignment.hor_align, "general"),
                                                  bool(xf.alignment.text_wrapped),
                                                  tuple(colour) if colour is not None else None)
        for column, info in ws.colinfo_map.items():
            sheet.column_widths[column] = info.width / 256
        for row, info in ws.rowinfo_map.items():
            sheet.row_heights[row] = info.height / 20
        for first_row, end_row, first_column, end_column in ws.merged_cells:
            sheet.merged.append((first_row, end_row - 1, first_column, end_column - 1))
        sheet.frozen_rows = ws.horz_split_pos if ws.panes_are_frozen else 0
        sheet.row_breaks = sorted(b[0] for b in ws.horizontal_page_breaks)
        sheets.append(sheet)
    return sheets


def read_workbook(path):
    return read_xls(path) if path.lower().endswith(".xls") else read_xlsx(path)


def same(actual, expected):
    """Whether a cell's value is the expected one: a callable judges it,
    numbers agree within rounding."""
    if callable(expected):
        return expected(actual)
    if isinstance(expected, float) or isinstance(actual, float):
        try:
            return abs(float(actual) - float(expected)) < 1e-6
        except (TypeError, ValueError):
            return False
    return actual == expected
