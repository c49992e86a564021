"""tests/fixtures/asset_register_dates.srd: dates and datetimes from year 1
to 9999. Every reader must show the day the DataWindow shows: days a date
serial holds alike for every reader (from 1900-03-01) as dates, the others
(before 1900, and 1900-01-01 to 1900-02-28, where Excel counts a 29
February that never was) as the DataWindow's display text, never as a wrong
date. LibreOffice's CSV export of each workbook must print the same days."""
import csv
import datetime
import os

NAME = "asset_register_dates"
SOURCES = ["fixtures/asset_register_dates.srd"]

# asset, the date and the datetime as the DataWindow holds them.
ASSETS = [("Placeholder record", (1, 1, 1), (1, 1, 1, 0, 0)),
          ("Ledger carried over", (1899, 12, 31), (1899, 12, 31, 18, 30)),
          ("Founding deed", (1900, 1, 1), (1900, 1, 1, 8, 0)),
          ("Harbour lease", (1900, 2, 28), (1900, 2, 28, 12, 15)),
          ("Mill licence", (1900, 3, 1), (1900, 3, 1, 6, 45)),
          ("Open-ended warranty", (9999, 12, 31), (9999, 12, 31, 23, 59))]


def shown(parts):
    """The display formats' texts: "dd/mm/yyyy" and "yyyy-mm-dd hh:mm"."""
    if len(parts) == 3:
        return f"{parts[2]:02d}/{parts[1]:02d}/{parts[0]:04d}"
    return f"{parts[0]:04d}-{parts[1]:02d}-{parts[2]:02d} {parts[3]:02d}:{parts[4]:02d}"


def as_written(parts):
    if parts[:3] >= (1900, 3, 1):
        return datetime.datetime(*parts)
    return shown(parts)


def expected_rows():
    rows = [["Asset", "In service", "Last checked"]]
    for asset, day, moment in ASSETS:
        rows.append([asset, as_written(day), as_written(moment)])
    return [rows]


def check(sheets, suffix):
    problems = []
    for asset, day, moment in ASSETS:
        cell = sheets[0].find(asset)
        if cell is None:
            continue
        for offset, parts in ((1, day), (2, moment)):
            value = sheets[0].cells.get((cell.row, cell.column + offset))
            if value is None:
                continue
            if isinstance(value.value, datetime.datetime) and not value.is_date:
                problems.append(f"{asset}: {value.value} has no date format")
            if isinstance(value.value, str) and value.align != "right":
                problems.append(f"{asset}: the text {value.value!r} is aligned {value.align}, not as its column")
    return problems


def printed_day(text):
    """The day and time LibreOffice prints for a date cell (its own en-US
    forms), or None."""
    for pattern in ("%m/%d/%Y", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M"):
        try:
            return datetime.datetime.strptime(text, pattern)
        except ValueError:
            pass
    return None


def check_package(output, sheets, suffix, fixtures):
    """LibreOffice prints every day as the DataWindow does: the display text
    itself, or a date cell that it prints as that day."""
    path = os.path.splitext(output)[0] + ".csv"
    if not os.path.exists(path):
        return ["LibreOffice made no CSV"]
    with open(path, newline="", encoding="utf-8", errors="replace") as f:
        printed = [[field for field in row if field] for row in csv.reader(f) if any(row)]
    if len(printed) != len(ASSETS) + 1:
        return [f"LibreOffice prints {len(printed)} rows: {printed}"]
    problems = []
    for row, (asset, day, moment) in zip(printed[1:], ASSETS):
        for text, parts in zip(row[1:], (day, moment)):
            if text != shown(parts) and printed_day(text) != datetime.datetime(*parts):
                problems.append(f"LibreOffice prints {text!r} for {asset}, which shows {shown(parts)!r}")
    return problems
