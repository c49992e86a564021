"""Graphs as pictures over the sheet. tests/fixtures/region_graph_report.srd
is a report grouped by region with a column graph of all rows in the
foreground and a pie of the region's products in each region's trailer; the
other sheets are the graph fixtures of each family (line, pie, stacked,
scatter, area), the example's visits graph, and the quarterly sales graph
in each graph type the painter offers (a copy of the source per type).

A person reads the report's rows off the printed page; each graph is a
picture anchored where its object stands, drawn (more than a blank box),
and the pie is not the column graph."""
import os
import re
import struct
import zipfile

import olefile

NAME = "graph_reports"

FAMILIES = ["orders_line_graph", "market_share_pie", "tickets_stacked_graph", "height_weight_scatter",
            "rainfall_area_graph"]
GRAPH_TYPES = {
    1: "area", 2: "bar", 3: "bar3d", 4: "bar3dobj", 5: "barstacked", 6: "barstacked3dobj", 7: "col",
    8: "col3d", 9: "col3dobj", 10: "colstacked", 11: "colstacked3dobj", 12: "line", 13: "pie", 14: "scatter",
    15: "area3d", 16: "line3d", 17: "pie3d",
}
SOURCES = (["fixtures/region_graph_report.srd"] + [f"fixtures/{name}.srd" for name in FAMILIES] +
           ["../examples/website_visits_graph.srd"])


def prepare(work, fixtures):
    """The quarterly sales graph once per graph type, each copy named after
    its type (the sheet takes the source's name)."""
    with open(os.path.join(fixtures, "fixtures", "sales_graph.srd"), "rb") as f:
        text = f.read()
    copies = []
    for number, name in GRAPH_TYPES.items():
        copy = os.path.join(work, f"sales_{name}.srd")
        with open(copy, "wb") as f:
            f.write(re.sub(rb'graphtype="\d+"', b'graphtype="%d"' % number, text, count=1))
        copies.append(copy)
    return [os.path.join(fixtures, source) for source in SOURCES] + copies


def expected_rows():
    report = [["Sales by Region"]]
    for region, rows in (("East", [("Bolts", 120.5), ("Nuts", 80), ("Screws", 45.25)]),
                         ("North", [("Bolts", 60), ("Nuts", 150), ("Screws", 95)]),
                         ("West", [("Bolts", 30), ("Nuts", 20), ("Screws", 210)])):
        report.append([region])
        report += [[product, amount] for product, amount in rows]
        report.append([sum(amount for _, amount in rows)])
    return [report] + [None] * (len(FAMILIES) + 1 + len(GRAPH_TYPES))


def check(sheets, suffix):
    names = [sheet.name for sheet in sheets]
    wanted = (["region_graph_report"] + FAMILIES + ["website_visits_graph"] +
              [f"sales_{name}" for name in GRAPH_TYPES.values()])
    return [] if names == wanted else [f"sheets {names}"]


def bmp_colours(data):
    """The distinct colours of a 24-bit BMP (every fourth pixel of every
    fourth row), or None when it is no such image."""
    if data[:2] != b"BM" or len(data) < 54:
        return None
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    if bits != 24 or width <= 0 or height == 0:
        return None
    stride = (width * 3 + 3) // 4 * 4
    colours = set()
    for y in range(0, abs(height), 4):
        row = offset + y * stride
        for x in range(0, width, 4):
            colours.add(data[row + 3 * x:row + 3 * x + 3])
    return colours


def sheet_pictures(package, sheet_number):
    """(row, column, media bytes) of each picture of a sheet, 0-based."""
    rels = f"xl/worksheets/_rels/sheet{sheet_number}.xml.rels"
    if rels not in package.namelist():
        return []
    drawings = re.findall(r'Target="\.\./drawings/(drawing\d+\.xml)"', package.read(rels).decode())
    pictures = []
    for drawing in drawings:
        xml = package.read(f"xl/drawings/{drawing}").decode()
        targets = dict(re.findall(r'Id="(rId\d+)"[^>]*Target="\.\./media/([^"]+)"',
                                  package.read(f"xl/drawings/_rels/{drawing}.rels").decode()))
        for anchor in re.findall(r"<xdr:(?:one|two)CellAnchor.*?</xdr:(?:one|two)CellAnchor>", xml, re.S):
            start = re.search(r"<xdr:from><xdr:col>(\d+)</xdr:col>.*?<xdr:row>(\d+)</xdr:row>", anchor, re.S)
            blip = re.search(r'r:embed="(rId\d+)"', anchor)
            media = package.read("xl/media/" + targets[blip.group(1)]) if blip else b""
            pictures.append((int(start.group(2)), int(start.group(1)), media))
    return pictures


def xls_drawing_sheets(path):
    """For each sheet substream of an .xls workbook, whether it holds a
    drawing (its pictures)."""
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream("Workbook").read()
    sheets, at, first = [], 0, True
    while at + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, at)
        if kind == 0x0809:  # BOF: the globals first, then one per sheet
            if not first:
                sheets.append(False)
            first = False
        elif kind == 0x00EC and sheets:
            sheets[-1] = True
        at += 4 + length
    return sheets


def check_package(path, sheets, suffix, fixtures):
    problems = []
    if suffix == ".xls":
        drawn = xls_drawing_sheets(path)
        if len(drawn) != len(sheets) or not all(drawn):
            problems.append(f"sheets with a drawing: {drawn}")
        return problems
    with zipfile.ZipFile(path) as package:
        by_sheet = [sheet_pictures(package, number + 1) for number in range(len(sheets))]
    for sheet, pictures in zip(sheets, by_sheet):
        if not pictures:
            problems.append(f"{sheet.name}: no graph placed")
        for row, column, media in pictures:
            colours = bmp_colours(media)
            if colours is None or len(colours) < 3:
                problems.append(f"{sheet.name}: the picture at {(row, column)} is blank or no bitmap")

    # The report: the graph of all rows above the first region, a pie right
    # below each region's total.
    report, pictures = sheets[0], by_sheet[0]
    east = report.find("East")
    totals = [report.find(total) for total in (245.75, 305, 260)]
    if east is None or None in totals:
        return problems + ["the report's region or total cells are missing"]
    rows = sorted(row for row, _, _ in pictures)
    if len(pictures) != 4 or rows[0] >= east.row:
        problems.append(f"report pictures at rows {rows}; East at {east.row}")
    for total, row in zip(totals, rows[1:]):
        if row != total.row + 1:
            problems.append(f"a region's pie at row {row}, its total at {total.row}")
    column_graph = min(pictures, key=lambda picture: picture[0])[2]
    if any(media == column_graph for _, _, media in pictures[1:]):
        problems.append("a region's pie is the column graph")

    # Each type draws its own picture: a pie is no column graph, a line no area.
    by_type = {sheet.name: pictures[0][2] for sheet, pictures in zip(sheets, by_sheet) if pictures}
    for one, other in (("sales_col", "sales_pie"), ("sales_line", "sales_area"), ("sales_bar", "sales_col"),
                       ("sales_scatter", "sales_line"), ("sales_col", "sales_colstacked")):
        if one in by_type and by_type[one] == by_type.get(other):
            problems.append(f"{one} and {other} give the same picture")
    return problems
