"""tests/fixtures/room_bookings_shaded.srd without the background colour
option: the same values and look as room_bookings_shaded_case.py, and not
one filled cell, neither the bands' nor the objects' colours; the empty
cells that the bands' colours would paint are not written at all."""
from room_bookings_shaded_case import SOURCES, check_look, expected_rows  # noqa: F401

NAME = "room_bookings_plain"


def check(sheets, suffix):
    sheet = sheets[0]
    problems = check_look(sheet)
    filled = [cell for cell in sheet.cells.values() if cell.fill is not None]
    if filled:
        problems.append(f"filled cells without the option: {filled[:5]}")
    # The summary's empty columns get no cell of their own.
    if any((7, column) in sheet.cells for column in (0, 1, 4)):
        problems.append("the summary band wrote empty cells without a background to give them")
    return problems
