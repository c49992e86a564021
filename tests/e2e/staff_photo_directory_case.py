"""tests/fixtures/staff_photo_directory.srd: a staff directory whose header
shows the company logo (a "bitmap" object), whose rows show each person's
photo (a column with bitmap display) and a department badge (a computed
field that shows a bitmap). The source names its pictures relative to the
application's folder, as developers ship them; the case points them at
tests/fixtures/pictures in a copy of the source.

The photos come in the four formats (BMP, JPEG, PNG, GIF). Five rows hold
what real photo folders hold too: an empty file, a JPEG cut short, a text
under a picture's name, a file that is not there and no photo at all. They
are left out; the conversion goes on and every other picture is placed on
the cells of its object."""
import os
import re
import struct
import zipfile

import olefile

NAME = "staff_photo_directory"
SOURCES = ["fixtures/staff_photo_directory.srd"]

PEOPLE = [
    ("Ann Berg", "Sales", "staff_ann.bmp", 2101),
    ("Ben Carter", "Operations", "staff_ben.jpg", 2102),
    ("Cho Min", "Sales", "staff_cho.png", 2103),
    ("Dia Lopez", "Operations", "staff_dia.gif", 2104),
    ("Eli Novak", "Sales", None, 2105),     # an empty file
    ("Fay Osei", "Operations", None, 2106),  # a JPEG cut short
    ("Gus Patel", "Sales", None, 2107),     # a text saved as .bmp
    ("Hal Quinn", "Operations", None, 2108),  # no such file
    ("Ivy Ross", "Sales", None, 2109),      # no photo named
]


def prepare(work, fixtures):
    """A copy of the source whose pictures name the fixtures' folder."""
    folder = "Z:" + os.path.join(fixtures, "fixtures", "pictures").replace("/", "\\") + "\\"
    with open(os.path.join(fixtures, SOURCES[0]), "rb") as f:
        text = f.read()
    copy = os.path.join(work, os.path.basename(SOURCES[0]))
    with open(copy, "wb") as f:
        f.write(text.replace(b"pictures\\", folder.encode("ascii")))
    return [copy]


def expected_rows():
    rows = [["Staff Directory"], ["Name", "Department", "Photo", "Badge", "Ext."]]
    rows += [[name, dept, extension] for name, dept, _, extension in PEOPLE]
    rows.append([f"Staff listed: {len(PEOPLE)}"])
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    if sheet.name != NAME:
        problems.append(f"sheet name {sheet.name!r}")
    return problems


def cell_of(sheet, value):
    cell = sheet.find(value)
    return None if cell is None else (cell.row, cell.column)


def xlsx_anchors(path):
    """(row, column) of the top-left cell of each picture, 0-based, in the
    order of the drawing, and the media files the package holds."""
    with zipfile.ZipFile(path) as package:
        drawings = [n for n in package.namelist() if re.fullmatch(r"xl/drawings/drawing\d+\.xml", n)]
        media = [n for n in package.namelist() if n.startswith("xl/media/")]
        anchors = []
        for name in drawings:
            xml = package.read(name).decode("utf-8")
            for start in re.findall(r"<xdr:from>(.*?)</xdr:from>", xml, re.S):
                column = int(re.search(r"<xdr:col>(\d+)</xdr:col>", start).group(1))
                row = int(re.search(r"<xdr:row>(\d+)</xdr:row>", start).group(1))
                anchors.append((row, column))
            if xml.count("<xdr:pic>") != len(re.findall(r"<xdr:from>", xml)):
                anchors.append(("an anchor without a picture", name))
    return anchors, media


def xls_drawing_group(path):
    """The drawing group of an .xls workbook (where its pictures are kept),
    its records joined without their headers."""
    with olefile.OleFileIO(path) as ole:
        stream = ole.openstream("Workbook").read()
    group, at, previous = bytearray(), 0, None
    while at + 4 <= len(stream):
        kind, length = struct.unpack_from("<HH", stream, at)
        if kind == 0x00EB or (kind == 0x003C and previous in (0x00EB, 0x003C)):
            group += stream[at + 4:at + 4 + length]
        else:
            kind = None
        previous = kind
        at += 4 + length
    return bytes(group)


def check_package(path, sheets, suffix, fixtures):
    """The pictures themselves: neither reader gives them back, so the .xlsx
    package's drawing is read as it is, and the .xls file must hold the bytes
    of the JPEG and PNG photos."""
    problems = []
    sheet = sheets[0]
    shown = [person for person in PEOPLE if person[2]]
    pictures = os.path.join(fixtures, "fixtures", "pictures")
    if suffix == ".xlsx":
        anchors, media = xlsx_anchors(path)
        # The logo, a photo for each of the four good files, a badge per row.
        if len(anchors) != 1 + len(shown) + len(PEOPLE):
            problems.append(f"{len(anchors)} pictures placed: {anchors}")
        if not media:
            problems.append("the package holds no media")
        title = cell_of(sheet, "Staff Directory")
        if title is not None and not any(row <= title[0] and column < title[1] for row, column in anchors
                                         if isinstance(row, int)):
            problems.append(f"no logo left of the title at {title}: {anchors}")
        photo_label, badge_label = cell_of(sheet, "Photo"), cell_of(sheet, "Badge")
        for name, _, photo, _ in PEOPLE:
            at = cell_of(sheet, name)
            if at is None or photo_label is None or badge_label is None:
                problems.append(f"no cell for {name} or the labels")
                continue
            on_row = [column for row, column in anchors if row == at[0]]
            photos = [c for c in on_row if photo_label[1] <= c < badge_label[1]]
            badges = [c for c in on_row if c >= badge_label[1]]
            if len(photos) != (1 if photo else 0):
                problems.append(f"{name}: photos in columns {photos}, anchors on the row {on_row}")
            if len(badges) != 1:
                problems.append(f"{name}: badges in columns {badges}")
    else:
        data = xls_drawing_group(path)
        for photo in ("staff_ben.jpg", "staff_cho.png", "badge_sales.png"):
            with open(os.path.join(pictures, photo), "rb") as f:
                if f.read() not in data:
                    problems.append(f"the workbook does not hold {photo}")
    return problems
