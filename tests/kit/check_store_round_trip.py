#!/usr/bin/env python3
"""Runs kit_store_books under Wine and reads the workbooks it wrote back,
.xlsx with openpyxl and .xls with xlrd: the cell store's edge cases (one
cell, the format's last row and column, rows and cells given in no order,
rewritten cells) come out as written.

    check_store_round_trip.py <kit_store_books.exe> <emulator command...>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

import openpyxl
import xlrd

failures = []
MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
EMU = 9525  # per pixel


def expect(actual, expected, what):
    if actual != expected:
        failures.append(f"{what}: expected {expected!r}, got {actual!r}")


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def check_results(output):
    results = dict(line.split() for line in output.splitlines() if line.strip())
    for kind in ("xlsx", "xls"):
        for name in ("one-write", "one-save", "last-corner", "last-first-column", "last-top", "last-save",
                     "order-writes", "order-save", "wide-writes", "wide-save"):
            expect(results.get(f"{name}-{kind}"), "1", f"writer result {name}-{kind}")
        for name in ("last-beyond-row", "last-beyond-column"):
            expect(results.get(f"{name}-{kind}"), "0", f"writer result {name}-{kind}")


def shared_strings(path):
    with zipfile.ZipFile(path) as package:
        strings = ET.fromstring(package.read("xl/sharedStrings.xml"))
        sheet = ET.fromstring(package.read("xl/worksheets/sheet1.xml"))
    texts = ["".join(t.text or "" for t in si.iter(MAIN + "t")) for si in strings.findall(MAIN + "si")]
    types = {c.get("r"): c.get("t") for c in sheet.iter(MAIN + "c")}
    # The table's counts: every shared-string cell, every distinct text.
    expect((int(strings.get("count")), int(strings.get("uniqueCount"))),
           (list(types.values()).count("s"), len(texts)), f"{os.path.basename(path)} shared-string counts")
    # The sheet's stated extent covers its rows and cells exactly.
    rows = [int(r.get("r")) for r in sheet.iter(MAIN + "row")]
    columns = [re.match(r"[A-Z]+", ref).group() for ref in types]
    width = lambda letters: (len(letters), letters)
    first, last = f"{min(columns, key=width)}{min(rows)}", f"{max(columns, key=width)}{max(rows)}"
    expect(sheet.find(MAIN + "dimension").get("ref"), first if first == last else f"{first}:{last}",
           f"{os.path.basename(path)} dimension")
    return texts, types


# (from col, row, rowOff, to col, row, rowOff) of each picture of the sheet.
def anchors(path):
    ns = {"xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"}
    with zipfile.ZipFile(path) as package:
        drawing = ET.fromstring(package.read("xl/drawings/drawing1.xml"))
    found = []
    for anchor in drawing.findall("xdr:twoCellAnchor", ns):
        corners = [anchor.find(f"xdr:{end}", ns) for end in ("from", "to")]
        found.append(tuple(int(c.find(f"xdr:{field}", ns).text) for c in corners
                           for field in ("col", "row", "rowOff")))
    return found


# The texts that kit_store_books gives in UTF-16 (and one in the code page),
# column A from row 1 down.
WIDE_TEXTS = ["Paid  \u221a", "\u221a Packed", " \u221a ", "Packed", "Paid  \u221a", "clef \U0001d11e"]


def check_xlsx(work):
    one = openpyxl.load_workbook(os.path.join(work, "one.xlsx"))["One"]
    expect((one.max_row, one.max_column, one["A1"].value), (1, 1, "alone"), "one.xlsx")

    last = openpyxl.load_workbook(os.path.join(work, "last.xlsx"))["Last"]
    expect((last.max_row, last.max_column), (1048576, 16384), "last.xlsx extent")
    corner = last.cell(1048576, 16384)
    expect((corner.value, corner.font.b), (7, True), "last.xlsx corner")
    expect(last.cell(1048576, 1).value, "bottom", "last.xlsx last row, first column")
    expect(last.cell(1, 16384).value, "top", "last.xlsx first row, last column")

    path = os.path.join(work, "order.xlsx")
    ws = openpyxl.load_workbook(path)["Order"]
    for row in (9, 2, 5, 0):
        for col in (0, 2):
            expect(ws.cell(row + 1, col + 1).value, row * 10 + col, f"order.xlsx row {row} col {col}")
    expect([ws.cell(row + 1, 2).value for row in (0, 2, 5, 9)], ["Shanghai", 21, "Shanghai", "Shanghai"],
           "order.xlsx column B")
    expect((ws["D3"].value, ws["D3"].border.top.style), (0.125, "thin"), "order.xlsx rewritten D3")
    expect(ws["B6"].border.top.style, "thin", "order.xlsx B6 format")
    expect([str(r) for r in ws.merged_cells.ranges], ["B4:C5"], "order.xlsx merges")
    expect(ws.row_dimensions[4].height, 30, "order.xlsx row 4 height")
    expect(ws.row_dimensions[8].hidden, True, "order.xlsx row 8 hidden")
    texts, types = shared_strings(path)
    expect(texts.count("Shanghai"), 1, "order.xlsx: a repeated text is shared once")
    expect(texts.count("gone"), 0, "order.xlsx: a replaced text is not stored")
    expect([types.get(ref) for ref in ("B1", "B6", "B10", "D3")], ["s", "s", "s", None], "order.xlsx cell types")
    # Row 2 is 19 pixels (Calibri 11), row 3 (30 points) 40: 50 pixels end
    # 31 into row 3.
    got = anchors(path)
    expect([(a[0], a[1], a[2], a[4], a[5]) for a in got], [(5, 2, 0, 3, 31 * EMU)], "order.xlsx picture rows")

    path = os.path.join(work, "wide.xlsx")
    ws = openpyxl.load_workbook(path)["Wide"]
    expect([ws.cell(row, 1).value for row in range(1, 7)], WIDE_TEXTS, "wide.xlsx texts")
    expect(ws["A3"].alignment.horizontal, "center", "wide.xlsx A3 alignment")
    texts, _ = shared_strings(path)
    expect(texts.count("Paid  \u221a"), 1, "wide.xlsx: a repeated wide text is shared once")


def check_xls(work):
    one = xlrd.open_workbook(os.path.join(work, "one.xls")).sheet_by_name("One")
    expect((one.nrows, one.ncols, one.cell_value(0, 0)), (1, 1, "alone"), "one.xls")

    book = xlrd.open_workbook(os.path.join(work, "last.xls"), formatting_info=True)
    last = book.sheet_by_name("Last")
    expect((last.nrows, last.ncols), (65536, 256), "last.xls extent")
    expect(last.cell_value(65535, 255), 7, "last.xls corner")
    font = book.font_list[book.xf_list[last.cell_xf_index(65535, 255)].font_index]
    expect(font.bold, 1, "last.xls corner bold")
    expect(last.cell_value(65535, 0), "bottom", "last.xls last row, first column")
    expect(last.cell_value(0, 255), "top", "last.xls first row, last column")

    book = xlrd.open_workbook(os.path.join(work, "order.xls"), formatting_info=True)
    ws = book.sheet_by_name("Order")
    for row in (9, 2, 5, 0):
        for col in (0, 2):
            expect(ws.cell_value(row, col), row * 10 + col, f"order.xls row {row} col {col}")
    expect([ws.cell_value(row, 1) for row in (0, 2, 5, 9)], ["Shanghai", 21, "Shanghai", "Shanghai"],
           "order.xls column B")
    expect(ws.cell_value(2, 3), 0.125, "order.xls rewritten D3")
    expect(book.xf_list[ws.cell_xf_index(2, 3)].border.top_line_style, 1, "order.xls D3 border")
    expect(ws.merged_cells, [(3, 5, 1, 3)], "order.xls merges")
    expect(ws.rowinfo_map[3].height, 600, "order.xls row 4 height (twips)")
    expect(ws.rowinfo_map[7].hidden, 1, "order.xls row 8 hidden")

    book = xlrd.open_workbook(os.path.join(work, "wide.xls"), formatting_info=True)
    ws = book.sheet_by_name("Wide")
    expect([ws.cell_value(row, 0) for row in range(6)], WIDE_TEXTS, "wide.xls texts")
    expect(book.xf_list[ws.cell_xf_index(2, 0)].alignment.hor_align, 2, "wide.xls A3 alignment")


def main():
    writer, emulator = sys.argv[1], sys.argv[2:]
    work = tempfile.mkdtemp(prefix="velmora-store-")
    try:
        run = subprocess.run(emulator + [writer, windows_path(work) + "\\"], capture_output=True, text=True,
                             timeout=200)
        print(run.stdout)
        if run.returncode != 0:
            print(run.stderr)
            print(f"writer exited with {run.returncode}")
            return 1
        check_results(run.stdout)
        check_xlsx(work)
        check_xls(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
