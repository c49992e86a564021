#!/usr/bin/env python3
"""Runs kit_workbook_writer under Wine (code page 936) and reads the
workbooks it wrote back with openpyxl, comparing every property against the
values that kit_workbook_writer.cpp sets.

    check_xlsx_round_trip.py <kit_workbook_writer.exe> <emulator command...>
"""
import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET
import zlib

import openpyxl
from openpyxl.utils.escape import unescape

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def expect(actual, expected, what):
    check(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


def png_file(path, width, height, pixels_per_metre):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x00\x80\xff" * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"pHYs", struct.pack(">IIB", pixels_per_metre, pixels_per_metre, 1)))
        f.write(chunk(b"IDAT", zlib.compress(rows)))
        f.write(chunk(b"IEND", b""))


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


# Excel stores a column of w characters (Calibri 11: 7-pixel digits, 5
# pixels of padding) as the width of its pixels in 1/256 characters.
def file_column_width(characters):
    if characters < 1:
        pixels = int(characters * 12 + 0.5)
    else:
        pixels = int(characters * 7 + 0.5) + 5
    return int(pixels / 7 * 256) / 256


def check_writer_results(output):
    results = dict(line.split() for line in output.splitlines() if line.strip())
    expected = {
        "money-id": "164", "stamp-id": "165", "money-id-again": "164",
        "merge": "1", "merge-overlapping": "0",
        "png-id": "0", "bmp-id": "1", "missing-id": "-1",
        "place-png": "1", "place-bmp": "1", "place-missing": "0",
        "refused-sheet": "0", "rich": "1", "empty": "1", "xls": "1", "missing-folder": "0",
        "place-corner": "1", "corner": "1",
    }
    for name, value in expected.items():
        expect(results.get(name), value, f"writer result {name}")


def check_cells(ws):
    hello = ws["B2"]
    expect(hello.value, "Hello", "B2 value")
    expect(hello.data_type, "s", "B2 type")
    expect((hello.font.name, hello.font.sz, hello.font.b, hello.font.i, hello.font.u, hello.font.strike),
           ("Arial", 12, True, True, "single", True), "B2 font")
    expect(hello.font.color.rgb, "FFFF0000", "B2 font colour")
    expect(hello.fill.fill_type, "solid", "B2 fill")
    expect(hello.fill.fgColor.rgb, "FFFFFF00", "B2 fill colour")
    for side, style, colour in (("left", "thin", "FFFF0000"), ("right", "medium", "FF008000"),
                                ("top", "dashed", "FF0000FF"), ("bottom", "dotted", "FF808080")):
        border = getattr(hello.border, side)
        expect(border.style, style, f"B2 {side} border")
        expect(border.color.rgb if border.color is not None else None, colour, f"B2 {side} border colour")
    expect((hello.alignment.horizontal, hello.alignment.vertical, hello.alignment.wrap_text),
           ("center", "center", True), "B2 alignment")

    amount = ws["C2"]
    expect((amount.value, amount.data_type), (1234.5, "n"), "C2 value")
    expect(amount.number_format, "#,##0.00", "C2 number format")
    expect((amount.font.name, amount.font.sz, amount.font.color.rgb), ("宋体", 9, "FF0000FF"), "C2 font")
    expect((amount.alignment.horizontal, amount.alignment.vertical), ("right", "top"), "C2 alignment")

    # 2024-01-31 13:05:09 is serial 45322 + 47109/86400; openpyxl turns
    # numbers with a date format into datetimes.
    expect(ws["B3"].value, datetime.datetime(2024, 1, 31, 13, 5, 9), "B3 date serial")
    expect(ws["B3"].number_format, "yyyy-mm-dd hh:mm:ss", "B3 number format")
    # OOXML escapes control characters as _xHHHH_; openpyxl leaves shared
    # strings escaped, Excel reads them back.
    expect(unescape(ws["C3"].value), "Line1\r\nLine2", "C3 text with CR LF")
    expect(ws["B4"].value, "中文", "B4 text from code page 936")
    expect((ws["B4"].font.name, ws["B4"].font.sz), ("宋体", 11), "B4 font (Normal)")
    expect(ws["C4"].value, "Hello", "C4 value")
    expect(ws["C4"].number_format, "General", "C4 number format")
    expect(ws["C4"].alignment.horizontal, "left", "C4 alignment")
    expect(ws["B5"].value, None, "B5 format only")
    expect(ws["B5"].fill.fgColor.rgb, "FFFFFF00", "B5 fill")
    expect((ws["C5"].value, ws["C5"].number_format), (7, "#,##0.00"), "C5 value kept, format replaced")
    expect((ws["B6"].value, ws["B6"].font.sz), (None, 9), "B6 empty text, formatted")
    expect((ws["C6"].value, ws["C6"].font.name, ws["C6"].font.sz), ("calibri", "Calibri", 11), "C6 Calibri font")
    expect([str(r) for r in ws.merged_cells.ranges], ["B7:D8"], "merged ranges")
    expect(ws["B7"].value, "Merged", "B7 merged text")


def check_layout(ws):
    expect(ws.column_dimensions["A"].width, file_column_width(0.5), "column A width")
    b = ws.column_dimensions["B"]
    expect((b.min, b.max, b.width), (2, 3, file_column_width(12.5)), "columns B:C width")
    expect(ws.column_dimensions["D"].width, file_column_width(30), "column D width")
    e = ws.column_dimensions["E"]
    expect((e.width, e.hidden, ws["E2"].value), (0, True, "Hidden"), "column E of no width is hidden")
    expect(ws.row_dimensions[1].height, 30.75, "row 1 height")
    expect(ws.row_dimensions[3].height, 16.5, "row 3 height")
    # Rows without a height follow the standard font (宋体 11: 19 pixels),
    # as in .xls; a row set to 15 points keeps them.
    expect((ws.sheet_format.defaultRowHeight, ws.sheet_format.customHeight), (14.25, True), "default row height")
    check(abs(ws.row_dimensions[5].height - 15) < 1e-9, f"row 5 height: {ws.row_dimensions[5].height}")
    for row in (2, 4, 40):
        check(ws.row_dimensions[row].height in (None, 14.25), f"row {row} has the default height")
    expect([brk.id for brk in ws.row_breaks.brk], [10, 20], "row breaks")
    expect(ws.print_title_rows, "$1:$2", "print title rows")
    expect(ws.freeze_panes, "A3", "frozen pane")
    expect(ws.sheet_view.showGridLines, False, "gridlines hidden")
    margins = ws.page_margins
    expect((margins.left, margins.right, margins.top, margins.bottom), (0.5, 0.6, 0.7, 0.8), "margins")
    setup = ws.page_setup
    expect((int(setup.paperSize), int(setup.scale), setup.orientation), (9, 85, "landscape"), "page setup")


def check_package(path):
    ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
          "m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
    with zipfile.ZipFile(path) as package:
        names = package.namelist()
        strings = ET.fromstring(package.read("xl/sharedStrings.xml"))
        texts = ["".join(t.text or "" for t in si.iter("{%s}t" % ns["m"])) for si in strings.findall("m:si", ns)]
        expect(texts.count("Hello"), 1, "shared string 'Hello' stored once")
        expect(len(texts), len(set(texts)), "shared strings unique")
        expect(sorted(n for n in names if n.startswith("xl/media/")), ["xl/media/image1.png", "xl/media/image2.bmp"],
               "picture files")
        # openpyxl drops the formats of merged cells other than the first:
        # read the style index of every cell of the merge from the sheet.
        sheet = ET.fromstring(package.read("xl/worksheets/sheet1.xml"))
        styles = {c.get("r"): c.get("s") for c in sheet.iter("{%s}c" % ns["m"])}
        merged = [styles.get(ref) for ref in ("B7", "C7", "D7", "B8", "C8", "D8")]
        check(merged[0] is not None and merged == [merged[0]] * 6, f"merged cells share B7's format: {merged}")
    emu = 9525  # per pixel
    expect([anchor[:7] for anchor in read_anchors(path)],
           [(None, 1, 5 * emu, 8, 6 * emu, 40 * emu, 30 * emu), (None, 2, 0, 12, 0, 20 * emu, 16 * emu)],
           "picture anchors (move and size)")


# The pictures of the first sheet: (editAs, from col, colOff, row, rowOff,
# ext cx, cy, to col, colOff, row, rowOff).
def read_anchors(path):
    ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
          "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}
    with zipfile.ZipFile(path) as package:
        drawing = ET.fromstring(package.read("xl/drawings/drawing1.xml"))
    anchors = []
    for anchor in drawing.findall("xdr:twoCellAnchor", ns):
        start, end = anchor.find("xdr:from", ns), anchor.find("xdr:to", ns)
        ext = anchor.find("xdr:pic/xdr:spPr/a:xfrm/a:ext", ns)
        corner = [int(c.find(f"xdr:{field}", ns).text) for c in (start, end)
                  for field in ("col", "colOff", "row", "rowOff")]
        anchors.append((anchor.get("editAs"), *corner[:4], int(ext.get("cx")), int(ext.get("cy")), *corner[4:]))
    return anchors


def main():
    writer, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-kit-")
    try:
        png = os.path.join(work, "pic.png")
        png_file(png, 20, 15, 5906)  # 150 dpi: scaling must still give 40 x 30 pixels
        open(os.path.join(work, "rich.xlsx"), "wb").close()  # the library's empty target
        env = dict(os.environ, VELMORA_WINE_LOCALE="zh_CN.UTF-8")
        # The writer's standard error is text of code page 936 (the failed
        # save of the missing folder says why in the system's words).
        run = subprocess.run(emulator + [writer, windows_path(work) + "\\", windows_path(png)], env=env,
                             capture_output=True, text=True, errors="replace", timeout=100)
        print(run.stdout)
        if run.returncode != 0:
            print(run.stderr)
            print(f"writer exited with {run.returncode}")
            return 1
        check_writer_results(run.stdout)
        expect(sorted(os.listdir(work)), ["book.xls", "corner.xlsx", "empty.xlsx", "pic.png", "rich.xlsx"],
               "files left in the folder")

        rich = os.path.join(work, "rich.xlsx")
        wb = openpyxl.load_workbook(rich)
        expect(wb.sheetnames, ["Data", "Second"], "sheet names")
        normal = wb._named_styles["Normal"].font
        expect((normal.name, normal.sz), ("宋体", 11), "Normal style font")
        expect((wb._fonts[0].name, wb._fonts[0].sz), ("宋体", 11), "font 0")
        check_cells(wb["Data"])
        check_layout(wb["Data"])
        second = wb["Second"]
        expect(second["A1"].value, -2.25, "Second!A1")
        check(second.sheet_view.showGridLines in (None, True), "Second shows gridlines")
        check(second.page_setup.orientation != "landscape", "Second is not landscape")
        check_package(rich)

        # A 100 x 50 picture at the last cell ends at its far edge (Calibri
        # 11: a 64 x 19 pixel cell), as in .xls.
        emu = 9525
        expect(read_anchors(os.path.join(work, "corner.xlsx")),
               [(None, 16383, 0, 1048575, 0, 63 * emu, 18 * emu, 16383, 63 * emu, 1048575, 18 * emu)],
               "picture clamped to the last cell")

        expect(openpyxl.load_workbook(os.path.join(work, "empty.xlsx")).sheetnames, ["Sheet1"],
               "book without sheets")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
