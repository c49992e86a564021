"""Crosstabs in one workbook: examples/energy_crosstab.srd and
tests/fixtures/sales_crosstab_source.srd in the form the painter writes
(source rows in the data block, one template column under an "@<key>" label,
crosstabsum(1) row totals, column totals in the summary), which the
conversion expands into one row per site or region and one column per month
or quarter; and tests/fixtures/sales_crosstab.srd, already expanded. The
values are the source rows' sums as the printed crosstab shows them: a cell
without a figure (no source row, or only a null one) prints nothing."""

NAME = "crosstabs"
SOURCES = ["../examples/energy_crosstab.srd", "fixtures/sales_crosstab.srd", "fixtures/sales_crosstab_source.srd"]

ENERGY = [
    ("Depot North", "2024-01", 18420.5), ("Depot North", "2024-02", 16980), ("Depot North", "2024-03", 14105.25),
    ("Depot North", "2024-04", 9870), ("Depot North", "2024-05", 6122.5), ("Depot North", "2024-06", 4010),
    ("Head Office", "2024-01", 22310), ("Head Office", "2024-02", 21045.75), ("Head Office", "2024-03", 19880),
    ("Head Office", "2024-04", 17340.5), ("Head Office", "2024-05", None), ("Head Office", "2024-06", 15990),
    ("Solar Farm Kestrel", "2024-01", 1250), ("Solar Farm Kestrel", "2024-02", -3480.5),
    ("Solar Farm Kestrel", "2024-03", -11920), ("Solar Farm Kestrel", "2024-04", -18455.25),
    ("Solar Farm Kestrel", "2024-05", -24310), ("Solar Farm Kestrel", "2024-06", -27885.75),
    ("Warehouse East", "2024-01", 9650), ("Warehouse East", "2024-02", 9120.25), ("Warehouse East", "2024-03", 8740),
    ("Warehouse East", "2024-04", 7015), ("Warehouse East", "2024-05", 6880.5), ("Warehouse East", "2024-06", 7302),
    ("Depot North", "2024-03", 512.75), ("Warehouse East", "2024-06", -845), ("Head Office", "2024-01", 1204.25),
]

SALES_SOURCE = [
    ("Western", "Q3", 1200.5), ("Canada", "Q1", 1000), ("Eastern", "Q2", 700.25), ("Central", "Q1", 2500),
    ("Western", "Q1", 300), ("Canada", "Q4", None), ("Eastern", "Q4", 1500), ("Central", "Q2", 800),
    ("Canada", "Q1", 250.75), ("Eastern", "Q2", 299.75), ("Western", "Q3", 99.5), ("Central", "Q4", 1000),
    ("Eastern", "Q1", 450), ("Central", "Q1", 125.5),
]

# The expanded crosstab's data block: region, Q1 .. Q4.
SALES_STATIC = [
    ("Canada", 2380.5, 1995, None, 4120.25), ("Central", 12655, 9874.75, 11230, 15002.5),
    ("Eastern", 20110.25, 18760, 17450.5, 22980), ("South", 6012, 5530.5, 7120, 6890.75),
    ("Western", 9850, 10120.25, 8875, 12340),
]


def grid(source):
    """Rows and columns in ascending order; each cell the sum of its
    figures, None when it has none."""
    rows = sorted({row for row, _, _ in source})
    columns = sorted({column for _, column, _ in source})
    cells = {}
    for row, column, value in source:
        if value is not None:
            cells[(row, column)] = cells.get((row, column), 0) + value
    return rows, columns, [[cells.get((row, column)) for column in columns] for row in rows]


def present(values):
    return [value for value in values if value is not None]


def crosstab_rows(source, label):
    rows, columns, cells = grid(source)
    printed = []
    for row, values in zip(rows, cells):
        printed.append([row] + present(values) + [sum(present(values))])
    totals = [sum(present(values)) for values in zip(*cells)]
    printed.append([label] + totals + [sum(totals)])
    return columns, printed


def expected_rows():
    months, energy = crosstab_rows(ENERGY, "All sites")
    # "Month" stands over the sign note on the painter's header: the note
    # keeps its own cell, not merged over the label's, and both show.
    energy_sheet = [["Net Grid Energy (kWh)"], ["Negative figures: more exported than drawn", "Month"],
                    ["Site"] + months + ["Six months"]] + energy
    static_sheet = [["Sales by quarter", "Quarter"], ["Region", "Q1", "Q2", "Q3", "Q4", "Total"]]
    for region, *quarters in SALES_STATIC:
        static_sheet.append([region] + present(quarters) + [sum(present(quarters))])
    static_sheet.append([sum(present(column)) for column in list(zip(*SALES_STATIC))[1:]])
    quarters, source = crosstab_rows(SALES_SOURCE, "Grand Total")
    source_sheet = [["Sum Of Amount", "Quarter"], ["Region"] + quarters + ["Grand Total"]] + source
    return [energy_sheet, static_sheet, source_sheet]


def value_columns(sheet, label_row, first, count):
    """Per value column (from `first`, `count` of them) the number formats
    of its cells below the labels."""
    formats = []
    for column in range(first, first + count):
        formats.append({cell.number_format for (row, c), cell in sheet.cells.items()
                        if c == column and row > label_row and isinstance(cell.value, (int, float))})
    return formats


def check(sheets, suffix):
    problems = []
    energy, static, source = sheets
    # Title rows: both header levels repeat and stay in view.
    site = energy.find("Site")
    if site is None or energy.frozen_rows != site.row + 1:
        problems.append(f"energy: frozen rows {energy.frozen_rows}, labels at {site}")
    elif not site.bold or not all(site.borders):
        problems.append("energy: the labels are not bold boxed cells")
    # Every figure of a month shows with the column's format, whatever the
    # first row holds; the row totals keep their own.
    for name, sheet, label, count, wanted in (("energy", energy, "Site", 6, "#,##0;[RED]-#,##0"),
                                              ("static", static, "Region", 4, "#,##0.00"),
                                              ("source", source, "Region", 4, "#,##0.00")):
        labels = sheet.find(label)
        if labels is None:
            problems.append(f"{name}: no label {label}")
            continue
        for offset, formats in enumerate(value_columns(sheet, labels.row, labels.column + 1, count)):
            if not formats or not all(f.startswith(wanted) for f in formats):
                problems.append(f"{name}: value column {offset + 1} shows its figures as {sorted(formats)}")
    solar = energy.find("Solar Farm Kestrel")
    if solar is not None:
        total = energy.cells.get((solar.row, solar.column + 7))
        if total is None or not total.bold or abs(total.value - (-84801.5)) > 1e-6:
            problems.append(f"energy: the solar farm's bold six-month total is {total}")
    # A region without a third-quarter figure leaves that cell empty but
    # keeps it boxed in the crosstab's grid.
    canada = static.find("Canada")
    empty = static.cells.get((canada.row, canada.column + 3)) if canada else None
    if empty is None or empty.value not in (None, "") or not all(empty.borders):
        problems.append(f"static: Canada's empty Q3 cell is {empty}")
    widths = energy.column_widths
    if site is not None and not widths.get(site.column, 0) > widths.get(site.column + 1, 0) > 0:
        problems.append(f"energy: column widths {widths}")
    return problems
