#!/usr/bin/env python3
"""LibreOffice opens the rich .xls workbook: kit_workbook_writer writes it
under Wine (code page 936), `soffice --headless --convert-to xlsx` converts
it, and openpyxl checks what the conversion kept: cells, merges, fonts,
borders, fills, layout, page setup and pictures.

    check_xls_libreoffice.py <kit_workbook_writer.exe> <emulator command...>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from check_xlsx_round_trip import png_file, windows_path  # noqa: E402
from libreoffice_conversion import convert  # noqa: E402

WRITER, EMULATOR = None, None
WORK = None
CONVERTED = None


def setUpModule():
    global WORK, CONVERTED
    WORK = tempfile.mkdtemp(prefix="velmora-xls-lo-")
    png = os.path.join(WORK, "pic.png")
    png_file(png, 20, 15, 5906)
    env = dict(os.environ, VELMORA_WINE_LOCALE="zh_CN.UTF-8")
    written = subprocess.run(EMULATOR + [WRITER, windows_path(WORK) + "\\", windows_path(png), "xls"], env=env,
                             capture_output=True, text=True, timeout=120)
    if written.returncode != 0 or "rich 1" not in written.stdout:
        raise RuntimeError(f"writer failed: {written.stdout} {written.stderr}")
    converted = convert(os.path.join(WORK, "rich.xls"), os.path.join(WORK, "out"), "xlsx")
    if converted.problem:
        raise RuntimeError(converted.problem)
    CONVERTED = converted.output


def tearDownModule():
    shutil.rmtree(WORK, ignore_errors=True)


class Converted(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.book = openpyxl.load_workbook(CONVERTED)
        cls.data = cls.book["Data"]

    def test_sheets_and_values(self):
        self.assertEqual(self.book.sheetnames, ["Data", "Second"])
        cases = [("B2", "Hello"), ("C2", 1234.5), ("B4", "中文"), ("C5", 7), ("C6", "calibri"), ("B7", "Merged")]
        for ref, value in cases:
            with self.subTest(cell=ref):
                self.assertEqual(self.data[ref].value, value)
        self.assertEqual(self.book["Second"]["A1"].value, -2.25)

    def test_merges(self):
        self.assertEqual([str(r) for r in self.data.merged_cells.ranges], ["B7:D8"])

    def test_fonts(self):
        hello = self.data["B2"].font
        self.assertEqual((hello.name, hello.sz, hello.b, hello.i, hello.u, hello.strike),
                         ("Arial", 12, True, True, "single", True))
        self.assertEqual(hello.color.rgb, "FFFF0000")
        amount = self.data["C2"].font
        self.assertEqual((amount.name, amount.sz, amount.color.rgb), ("宋体", 9, "FF0000FF"))

    def test_borders_and_fills(self):
        border = self.data["B2"].border
        for side, style, colour in (("left", "thin", "FFFF0000"), ("right", "medium", "FF008000"),
                                    ("top", "dashed", "FF0000FF"), ("bottom", "dotted", "FF808080")):
            with self.subTest(side=side):
                line = getattr(border, side)
                self.assertEqual((line.style, line.color.rgb), (style, colour))
        for ref in ("B2", "B5"):
            with self.subTest(fill=ref):
                fill = self.data[ref].fill
                self.assertEqual((fill.fill_type, fill.fgColor.rgb), ("solid", "FFFFFF00"))

    def test_alignment_and_number_formats(self):
        hello = self.data["B2"].alignment
        self.assertEqual((hello.horizontal, hello.vertical, hello.wrap_text), ("center", "center", True))
        self.assertEqual(self.data["C2"].number_format, "#,##0.00")

    def test_layout_and_page_setup(self):
        self.assertEqual(self.data.freeze_panes, "A3")
        self.assertEqual(self.data.print_title_rows, "$1:$2")
        self.assertEqual(self.data.row_dimensions[1].height, 30.75)
        margins = self.data.page_margins
        self.assertEqual((margins.left, margins.right, margins.top, margins.bottom), (0.5, 0.6, 0.7, 0.8))
        setup = self.data.page_setup
        self.assertEqual((int(setup.paperSize), int(setup.scale), setup.orientation), (9, 85, "landscape"))
        self.assertEqual([brk.id for brk in self.data.row_breaks.brk], [10, 20])

    def test_pictures(self):
        # The PNG at B9 and the BMP at C13 of the Data sheet survive as two
        # images anchored where they were placed.
        with zipfile.ZipFile(CONVERTED) as package:
            names = package.namelist()
            media = sorted(n for n in names if n.startswith("xl/media/"))
            self.assertEqual(len(media), 2, names)
            drawings = [package.read(n).decode("utf-8") for n in names if n.startswith("xl/drawings/drawing")]
        self.assertEqual(len(drawings), 1)
        anchors = sorted(re.findall(r"<xdr:from><xdr:col>(\d+)</xdr:col><xdr:colOff>-?\d+</xdr:colOff>"
                                    r"<xdr:row>(\d+)</xdr:row>", drawings[0]))
        self.assertEqual(anchors, [("1", "8"), ("2", "12")])


if __name__ == "__main__":
    WRITER, EMULATOR = sys.argv[1], sys.argv[2:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
