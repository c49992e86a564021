"""tests/fixtures/parcel_rounds_grid.srd: a grid whose depot and driver
columns are sparse (sparse(names=...) with a raw tab): each value prints once
until it changes, and a depot change shows the driver again even when the
name is the same. A suppressed repeat leaves an empty cell that joins the
one above it: no rule between them. A null load and a null date print
nothing; the unnamed summary field counts the rounds."""
import datetime

NAME = "parcel_rounds_grid"
SOURCES = ["fixtures/parcel_rounds_grid.srd"]

# The data block: depot, driver, route, stops, run on, load.
ROUNDS = [
    ("Ashford", "Bell", "A12", 34, "2024-05-06", 412.5),
    ("Ashford", "Bell", "A14", 28, "2024-05-06", 390.0),
    ("Ashford", "Chandra", "A12", 31, "2024-05-07", None),
    ("Ashford", "Chandra", "A15", 40, "2024-05-07", 501.2),
    ("Bexley", "Chandra", "B02", 22, "2024-05-06", 276.4),
    ("Bexley", "Dunn", "B03", 19, "2024-05-08", 201.0),
    ("Bexley", "Dunn", "B03", 19, "2024-05-09", -12.5),
    ("Croydon", "Dunn", "C07", 45, None, 610.8),
]


def day(text):
    return datetime.datetime.strptime(text, "%Y-%m-%d") if text else None


def printed_rounds():
    """Each row as printed: the depot when it changes, the driver when it or
    the depot changes."""
    rows, depot, driver = [], None, None
    for this_depot, this_driver, route, stops, run_on, load in ROUNDS:
        shown_depot = this_depot if this_depot != depot else None
        shown_driver = this_driver if (this_driver != driver or shown_depot) else None
        depot, driver = this_depot, this_driver
        rows.append([shown_depot, shown_driver, route, stops, day(run_on), load])
    return rows


def expected_rows():
    rows = [["Parcel Rounds by Depot"], ["Depot", "Driver", "Route", "Stops", "Run on", "Load (kg)"]]
    rows += [[value for value in row if value is not None] for row in printed_rounds()]
    rows.append([f"Rounds: {len(ROUNDS)}", round(sum(r[5] for r in ROUNDS if r[5] is not None), 1)])
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    labels = sheet.find("Depot")
    first = sheet.find("Ashford")
    if labels is None or first is None:
        return ["the labels or the first depot are missing"]
    depot_column, top = first.column, first.row
    if labels.column != depot_column or top != labels.row + 1:
        problems.append(f"the first round is not below the labels: {labels}, {first}")
    if sheet.frozen_rows != labels.row + 1:
        problems.append(f"frozen rows {sheet.frozen_rows}, expected the title and the labels")
    # Per printed row, whether the depot and the driver show: a suppressed
    # cell has no rule above it and the cell above has none below.
    for offset, (depot, driver, *_rest) in enumerate(printed_rounds()):
        row = top + offset
        for column, shown in ((depot_column, depot), (depot_column + 1, driver)):
            cell = sheet.cells.get((row, column))
            if cell is None:
                problems.append(f"no grid cell at row {row}, column {column}")
                continue
            if shown is None and (cell.value not in (None, "") or cell.borders[2]):
                problems.append(f"the repeat at row {row}, column {column} shows {cell.value!r} or a rule above")
            below = sheet.cells.get((row + 1, column))
            if offset + 1 < len(ROUNDS) and below is not None:
                next_shown = printed_rounds()[offset + 1][column - depot_column]
                if cell.borders[3] != (next_shown is not None):
                    problems.append(f"row {row}, column {column}: a rule below is {cell.borders[3]}, "
                                    f"the next value shows: {next_shown is not None}")
    # Numbers, dates and their formats; the route stays text.
    stops = sheet.cells.get((top, depot_column + 3))
    if stops is None or stops.value != 34 or stops.number_format != "#,##0" or stops.align != "right":
        problems.append(f"the stops are not a right-aligned number: {stops and stops.number_format}")
    run_on = sheet.cells.get((top, depot_column + 4))
    if run_on is None or not run_on.is_date or run_on.number_format != "dd/mm/yyyy" or run_on.align != "center":
        problems.append(f"the run date is not a centred date: {run_on and run_on.number_format}")
    # A sum of decimals is exact: the double nearest 2379.4 itself.
    total = sheet.find(2379.4)
    if total is None or not total.bold or not all(total.borders) or total.number_format != "#,##0.0":
        problems.append("the boxed total load is missing or plain")
    # The title is one merged cell over the columns it spans on the page.
    title = sheet.find("Parcel Rounds by Depot")
    if title is None or not title.bold or not any(m[0] == m[1] == title.row and m[2] == title.column and m[3] > m[2]
                                                  for m in sheet.merged):
        problems.append(f"the title is not a bold merged cell: {sheet.merged}")
    # The depot and driver columns are wider than the route's.
    widths = sheet.column_widths
    if not widths.get(depot_column, 0) > widths.get(depot_column + 2, 0) > 0:
        problems.append(f"column widths {widths}")
    return problems
