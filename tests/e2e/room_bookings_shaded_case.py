"""tests/fixtures/room_bookings_shaded.srd converted with the background
colour option (--write-bk-color, SetWriteBkColor): the header band's silver
and the summary band's grey fill every cell of their rows across the
sheet's columns, empty ones too; the detail band's colour expression shades
every second booking; the "Hours" label keeps its own yellow over the
header's silver; a cancelled booking's status turns light red over whatever
the row has; the booker's white, the DataWindow's own colour, is never
written. room_bookings_plain_case.py converts the same source without the
option: the values are the same and no cell has a fill."""
import datetime

NAME = "room_bookings_shaded"
SOURCES = ["fixtures/room_bookings_shaded.srd"]
OPTIONS = ["--write-bk-color"]

SILVER, GREY, STRIPE, YELLOW, LIGHT_RED = (192, 192, 192), (216, 216, 216), (240, 240, 240), (255, 255, 0), \
    (255, 128, 128)
STATUS = {"B": "Booked", "X": "Cancelled"}
BOOKINGS = [
    ("Cedar", "M. Okoro", "2024-09-02 09:00", 1.5, "B"),
    ("Cedar", "J. Lind", "2024-09-02 13:30", 2, "X"),
    ("Maple", "A. Reyes", "2024-09-03 10:00", 0.5, "B"),
    ("Oak", "T. Brandt", "2024-09-03 15:00", 3, "B"),
    ("Oak", "S. Iqbal", "2024-09-04 08:30", 1, "X"),
]
LABELS = ["Room", "Booked by", "Starts", "Hours", "Status"]


def expected_rows():
    rows = [["Room Bookings"], LABELS]
    for room, who, starts, hours, status in BOOKINGS:
        rows.append([room, who, datetime.datetime.strptime(starts, "%Y-%m-%d %H:%M"), hours, STATUS[status]])
    rows.append(["Hours booked:", sum(b[3] for b in BOOKINGS if b[4] == "B")])
    return [rows]


def expected_fills():
    """Per sheet row, the fill of each of the five columns."""
    fills = [[SILVER] * 5, [SILVER, SILVER, SILVER, YELLOW, SILVER]]
    for number, booking in enumerate(BOOKINGS, 1):
        band = STRIPE if number % 2 == 0 else None
        fills.append([band] * 4 + [LIGHT_RED if booking[4] == "X" else band])
    fills.append([GREY] * 5)
    return fills


def check_fills(sheet, wanted):
    """Cells that a merge hides (the title's) are left out: the .xls reader
    does not show them."""
    hidden = {(r, c) for first_row, last_row, first_column, last_column in sheet.merged
              for r in range(first_row, last_row + 1) for c in range(first_column, last_column + 1)
              if (r, c) != (first_row, first_column)}
    problems = []
    for row, row_fills in enumerate(wanted):
        columns = [column for column in range(5) if (row, column) not in hidden]
        got = [sheet.cells[(row, column)].fill if (row, column) in sheet.cells else None for column in columns]
        row_fills = [row_fills[column] for column in columns]
        if got != row_fills:
            problems.append(f"row {row} is filled {got}, expected {row_fills}")
    return problems


def check_look(sheet):
    problems = []
    starts = sheet.cells.get((2, 2))
    if starts is None or not starts.is_date or starts.number_format != "dd/mm/yyyy hh:mm" or starts.align != "center":
        problems.append(f"the start is not a centred date and time: {starts and starts.number_format}")
    hours = sheet.cells.get((2, 3))
    if hours is None or hours.number_format != "0.0" or hours.align != "right":
        problems.append(f"the hours are not right-aligned 0.0: {hours and hours.number_format}")
    title = sheet.find("Room Bookings")
    if title is None or not title.bold or title.font_name != "Verdana":
        problems.append("the title is not bold Verdana")
    # The 12-point title's row is taller than the bookings' rows, which are
    # alike.
    heights = [sheet.row_heights.get(row) for row in range(2, 7)]
    if None in heights or len(set(heights)) != 1 or not sheet.row_heights.get(0, 0) > heights[0]:
        problems.append(f"row heights {sheet.row_heights}")
    return problems


def check(sheets, suffix):
    sheet = sheets[0]
    return check_look(sheet) + check_fills(sheet, expected_fills())
