#!/usr/bin/env python3
"""Draws kesto_File.bmp, the picture at the top left of the progress dialog:
a sheet of paper with a folded corner and a small green table on it, as a
40 x 40, 24-bit Windows bitmap. Run it here to make the file again."""
import struct

SIZE = 40
BACKGROUND = (240, 240, 240)  # the dialog face around the page
PAPER = (255, 255, 255)
EDGE = (96, 96, 96)
FOLD = (200, 200, 200)
HEADER = (33, 115, 70)
GRID = (120, 170, 135)


def draw():
    pixels = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    left, right, top, bottom, fold = 6, 33, 2, 37, 8
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            cut = x - (right - fold) > y - top  # the corner folded away
            if cut:
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            pixels[y][x] = EDGE if edge else PAPER
    # The fold's back: a small triangle under the cut corner.
    for y in range(top + 1, top + fold):
        for x in range(right - fold + 1, right - fold + 1 + (y - top)):
            pixels[y][x] = FOLD
    for x in range(right - fold, right + 1):
        pixels[top + fold][x] = EDGE
    for y in range(top, top + fold + 1):
        pixels[y][right - fold] = EDGE
    # A table: a green title row and a grid of cells.
    tableLeft, tableRight, tableTop, tableBottom = left + 4, right - 4, top + 13, bottom - 4
    for y in range(tableTop, tableTop + 4):
        for x in range(tableLeft, tableRight + 1):
            pixels[y][x] = HEADER
    for y in range(tableTop + 4, tableBottom + 1, 4):
        for x in range(tableLeft, tableRight + 1):
            pixels[y][x] = GRID
    for x in range(tableLeft, tableRight + 1, 6):
        for y in range(tableTop, tableBottom + 1):
            pixels[y][x] = GRID if y >= tableTop + 4 else HEADER
    return pixels


def write_bmp(path, pixels):
    rowBytes = (SIZE * 3 + 3) // 4 * 4
    image = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        image += line + bytes(rowBytes - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 3780, 3780, 0, 0)
    fileHeader = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(image), 0, 0, 14 + len(header))
    with open(path, "wb") as out:
        out.write(fileHeader + header + image)


if __name__ == "__main__":
    write_bmp("kesto_File.bmp", draw())
