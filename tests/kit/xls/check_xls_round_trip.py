#!/usr/bin/env python3
"""Runs kit_workbook_writer (its .xls mode) and xls_edge_books under Wine
(code page 936) and reads the workbooks they wrote back with xlrd
(formatting_info=True), comparing against the values the two programs set.

    check_xls_round_trip.py <kit_workbook_writer.exe> <xls_edge_books.exe> <emulator command...>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from check_xlsx_round_trip import png_file, windows_path  # noqa: E402

WRITER, EDGE_BOOKS, EMULATOR = None, None, None
WORK = None
RESULTS = {}


def column_units(characters):
    """COLINFO width of a column of `characters` (7-pixel digits, 5 pixels
    of padding, as the .xlsx writer lays them out)."""
    if characters < 1:
        pixels = int(characters * 12 + 0.5)
    else:
        pixels = int(characters * 7 + 0.5) + 5
    return int(pixels / 7 * 256)


def run(program, *args):
    env = dict(os.environ, VELMORA_WINE_LOCALE="zh_CN.UTF-8")
    done = subprocess.run(EMULATOR + [program] + list(args), env=env, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise RuntimeError(f"{program} exited with {done.returncode}: {done.stderr}")
    for line in done.stdout.splitlines():
        if line.strip():
            name, value = line.split()
            RESULTS[name] = value


def setUpModule():
    global WORK
    WORK = tempfile.mkdtemp(prefix="velmora-xls-")
    png = os.path.join(WORK, "pic.png")
    png_file(png, 20, 15, 5906)
    open(os.path.join(WORK, "rich.xls"), "wb").close()  # the library's empty target
    run(WRITER, windows_path(WORK) + "\\", windows_path(png), "xls")
    rich = dict(RESULTS)
    RESULTS.clear()
    RESULTS.update({"rich:" + k: v for k, v in rich.items()})
    run(EDGE_BOOKS, windows_path(WORK) + "\\")


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


def open_book(name):
    return xlrd.open_workbook(os.path.join(WORK, name), formatting_info=True)


class Results(unittest.TestCase):
    def test_operation_results(self):
        expected = {
            "rich:rich": "1", "rich:money-id": "164", "rich:merge": "1", "rich:merge-overlapping": "0",
            "rich:refused-sheet": "0",
            "edges": "1", "last-column": "1", "last-cell": "1", "row-65536": "0", "column-256": "0",
            "merge-past-end": "0", "merge-corner": "1", "height-last": "1", "height-past-end": "0",
            "width-last": "1", "break-last": "1",
            "colors": "1", "color-56": "1", "color-57": "0",
            "limits": "1", "fonts": "500", "formats": "4000", "formats-book": "1", "empty": "1",
        }
        for name, value in expected.items():
            with self.subTest(result=name):
                self.assertEqual(RESULTS.get(name), value)

    def test_no_files_left_behind(self):
        self.assertEqual(sorted(os.listdir(WORK)), ["colors.xls", "edges.xls", "empty.xls", "formats.xls",
                                                    "limits.xls", "pic.png", "rich.xls"])


class RichBook(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.book = open_book("rich.xls")
        cls.data = cls.book.sheet_by_name("Data")

    def xf(self, row, col):
        return self.book.xf_list[self.data.cell_xf_index(row, col)]

    def font(self, row, col):
        return self.book.font_list[self.xf(row, col).font_index]

    def rgb(self, index):
        return self.book.colour_map.get(index)

    def number_format(self, row, col):
        return self.book.format_map[self.xf(row, col).format_key].format_str

    def test_sheets_and_normal_font(self):
        self.assertEqual(self.book.sheet_names(), ["Data", "Second"])
        normal = self.book.font_list[0]
        self.assertEqual((normal.name, normal.height), ("宋体", 220))

    def test_values_and_types(self):
        cases = [  # (row, col, type, value)
            (1, 1, xlrd.XL_CELL_TEXT, "Hello"),
            (1, 2, xlrd.XL_CELL_NUMBER, 1234.5),
            (2, 1, xlrd.XL_CELL_DATE, 45322 + 47109 / 86400),  # a date format makes it a date
            (2, 2, xlrd.XL_CELL_TEXT, "Line1\r\nLine2"),
            (3, 1, xlrd.XL_CELL_TEXT, "中文"),
            (3, 2, xlrd.XL_CELL_TEXT, "Hello"),
            (4, 1, xlrd.XL_CELL_BLANK, ""),
            (4, 2, xlrd.XL_CELL_NUMBER, 7.0),
            (5, 1, xlrd.XL_CELL_TEXT, ""),
            (5, 2, xlrd.XL_CELL_TEXT, "calibri"),
            (6, 1, xlrd.XL_CELL_TEXT, "Merged"),
        ]
        for row, col, kind, value in cases:
            with self.subTest(cell=(row, col)):
                cell = self.data.cell(row, col)
                self.assertEqual((cell.ctype, cell.value), (kind, value))
        second = self.book.sheet_by_name("Second").cell(0, 0)
        self.assertEqual((second.ctype, second.value), (xlrd.XL_CELL_NUMBER, -2.25))

    def test_fonts(self):
        cases = [  # (row, col, name, twips, bold, italic, underline, struck, colour)
            (1, 1, "Arial", 240, 1, 1, 1, 1, (255, 0, 0)),
            (1, 2, "宋体", 180, 0, 0, 0, 0, (0, 0, 255)),
            (3, 1, "宋体", 220, 0, 0, 0, 0, None),
            (5, 2, "Calibri", 220, 0, 0, 0, 0, None),
        ]
        for row, col, name, twips, bold, italic, underline, struck, colour in cases:
            with self.subTest(cell=(row, col)):
                font = self.font(row, col)
                self.assertEqual((font.name, font.height, font.bold, font.italic, font.underline_type,
                                  font.struck_out), (name, twips, bold, italic, underline, struck))
                self.assertEqual(font.colour_index == 0x7FFF, colour is None)
                if colour is not None:
                    self.assertEqual(self.rgb(font.colour_index), colour)

    def test_alignment_and_wrap(self):
        cases = [((1, 1), 2, 1, 1), ((1, 2), 3, 0, 0), ((3, 2), 1, 2, 0), ((3, 1), 0, 2, 0)]
        for cell, horizontal, vertical, wrap in cases:
            with self.subTest(cell=cell):
                alignment = self.xf(*cell).alignment
                self.assertEqual((alignment.hor_align, alignment.vert_align, alignment.text_wrapped),
                                 (horizontal, vertical, wrap))

    def test_borders_and_fill(self):
        border = self.xf(1, 1).border
        sides = [("left", 1, (255, 0, 0)), ("right", 2, (0, 128, 0)), ("top", 3, (0, 0, 255)),
                 ("bottom", 4, (128, 128, 128))]
        for side, style, colour in sides:
            with self.subTest(side=side):
                self.assertEqual(getattr(border, side + "_line_style"), style)
                self.assertEqual(self.rgb(getattr(border, side + "_colour_index")), colour)
        for cell in ((1, 1), (4, 1)):
            with self.subTest(fill=cell):
                fill = self.xf(*cell).background
                self.assertEqual((fill.fill_pattern, self.rgb(fill.pattern_colour_index)), (1, (255, 255, 0)))
        self.assertEqual(self.xf(1, 2).background.fill_pattern, 0)

    def test_number_formats(self):
        cases = [((1, 2), "#,##0.00"), ((2, 1), "yyyy-mm-dd hh:mm:ss"), ((3, 2), "General"),
                 ((4, 2), "#,##0.00"), ((3, 1), "General")]
        for cell, text in cases:
            with self.subTest(cell=cell):
                self.assertEqual(self.number_format(*cell), text)

    def test_merged_cells_share_the_first_cells_format(self):
        self.assertEqual(self.data.merged_cells, [(6, 8, 1, 4)])
        first = self.data.cell_xf_index(6, 1)
        for row in (6, 7):
            for col in (1, 2, 3):
                self.assertEqual(self.data.cell_xf_index(row, col), first)

    def test_column_widths_and_row_heights(self):
        widths = {0: 0.5, 1: 12.5, 2: 12.5, 3: 30}
        for col, characters in widths.items():
            with self.subTest(column=col):
                self.assertEqual(self.data.colinfo_map[col].width, column_units(characters))
        hidden = self.data.colinfo_map[4]
        self.assertEqual((hidden.width, hidden.hidden, self.data.cell_value(1, 4)), (0, 1, "Hidden"))
        self.assertEqual(self.data.default_row_height, 285)  # 宋体 11: 19 pixels
        for row, points in ((0, 30.75), (2, 16.5), (4, 15)):
            with self.subTest(row=row):
                info = self.data.rowinfo_map[row]
                self.assertEqual((info.height, info.has_default_height), (points * 20, 0))

    def test_window_and_breaks(self):
        self.assertEqual((self.data.panes_are_frozen, self.data.horz_split_pos, self.data.vert_split_pos),
                         (1, 2, 0))
        self.assertEqual(self.data.show_grid_lines, 0)
        self.assertEqual(self.book.sheet_by_name("Second").show_grid_lines, 1)
        self.assertEqual(self.data.horizontal_page_breaks, [(10, 0, 255), (20, 0, 255)])

    def test_print_titles(self):
        names = self.book.name_map["print_titles"]
        self.assertEqual(len(names), 1)
        self.assertEqual((names[0].builtin, names[0].scope), (1, 0))
        sheet, rows_from, rows_to, cols_from, cols_to = names[0].area2d(clipped=False)
        self.assertEqual((sheet.name, rows_from, rows_to, cols_from, cols_to), ("Data", 0, 2, 0, 256))


class EdgeBooks(unittest.TestCase):
    def test_last_row_and_column(self):
        sheet = open_book("edges.xls").sheet_by_name("Edges")
        self.assertEqual((sheet.nrows, sheet.ncols), (65536, 256))
        cells = [((0, 0), "first"), ((65535, 0), "last row"), ((0, 255), "last column"),
                 ((40000, 1), 40000.0), ((65535, 1), 65535.0), ((2, 252), "c252"), ((2, 253), 253.25)]
        for (row, col), value in cells:
            with self.subTest(cell=(row, col)):
                self.assertEqual(sheet.cell_value(row, col), value)
        self.assertEqual(sheet.cell_type(2, 255), xlrd.XL_CELL_BLANK)
        # The corner merge covers the last cell: the number written there
        # before it leaves a blank.
        self.assertEqual(sheet.cell_type(65535, 255), xlrd.XL_CELL_BLANK)
        self.assertEqual(sheet.merged_cells, [(65534, 65536, 254, 256)])
        self.assertEqual(sheet.rowinfo_map[65535].height, 600)
        self.assertEqual(sheet.colinfo_map[255].width, column_units(20))
        self.assertEqual(sheet.horizontal_page_breaks, [(65535, 0, 255)])

    def test_all_palette_entries_and_the_colour_after(self):
        book = open_book("colors.xls")
        sheet = book.sheet_by_index(0)
        for i in range(56):
            with self.subTest(colour=i):
                fill = book.xf_list[sheet.cell_xf_index(i, 0)].background
                expected = (255, 0, 0) if i == 0 else (i, 100, 200)
                self.assertEqual(book.colour_map[fill.pattern_colour_index], expected)
        self.assertEqual(book.xf_list[sheet.cell_xf_index(0, 0)].background.pattern_colour_index, 10,
                         "red keeps its default entry")
        refused = book.xf_list[sheet.cell_xf_index(56, 0)].background
        self.assertEqual((refused.fill_pattern, refused.pattern_colour_index), (1, 64))
        font = book.font_list[book.xf_list[sheet.cell_xf_index(0, 1)].font_index]
        self.assertEqual(book.colour_map[font.colour_index], (55, 100, 200))

    def test_fonts_and_formats_at_their_limits(self):
        book = open_book("limits.xls")
        sheet = book.sheet_by_index(0)
        self.assertEqual(sheet.nrows, 4000)
        for row in (0, 4, 499, 500, 1999, 3999):
            with self.subTest(row=row):
                xf = book.xf_list[sheet.cell_xf_index(row, 0)]
                self.assertEqual(book.font_list[xf.font_index].name, f"F{row % 500}")
                self.assertEqual((xf.alignment.hor_align, xf.alignment.text_wrapped),
                                 ((row // 500) % 4, (row // 2000) % 2))
                self.assertEqual(sheet.cell_value(row, 0), row)
        self.assertEqual(len(book.xf_list), 16 + 4000)

    def test_number_formats_past_the_limit_show_as_general(self):
        book = open_book("formats.xls")
        sheet = book.sheet_by_index(0)
        for row in (0, 100, 209, 210, 214):
            with self.subTest(row=row):
                text = book.format_map[book.xf_list[sheet.cell_xf_index(row, 0)].format_key].format_str
                self.assertEqual(text, f'0" n{row}"' if row < 210 else "General")
        self.assertNotIn('0.0000" unused"', [f.format_str for f in book.format_map.values()])

    def test_book_without_sheets(self):
        book = open_book("empty.xls")
        self.assertEqual(book.sheet_names(), ["Sheet1"])
        self.assertEqual(book.sheet_by_index(0).nrows, 0)


if __name__ == "__main__":
    WRITER, EDGE_BOOKS, EMULATOR = sys.argv[1], sys.argv[2], sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
