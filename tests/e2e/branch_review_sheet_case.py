"""examples/branch_review.srd through Velmora: the composite on one sheet,
its three nested reports in printed order: the staff grid, the expenses
report and, below the expenses' total, the visits graph, a nested graph
DataWindow that the library draws in a hidden window of its own. The cells
of the two reports are checked by the composite case; here, where each
report starts and that the graph is a drawn picture below them."""
import zipfile

from graph_reports_case import bmp_colours, sheet_pictures, xls_drawing_sheets

NAME = "branch_review_sheet"
SOURCES = ["../examples/branch_review.srd"]
# Through Velmora, as any DataWindow: without it, a composite given alone goes
# through Report2Excel.
OPTIONS = ["--composite", "no"]
LIB = "../examples"


def expected_rows():
    return [None]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    # The label between the reports slides up under the staff grid as the
    # expenses report does: neither lands on a row of the grid.
    staff, last = sheet.find("Beatriz Lomeli"), sheet.find("10 staff")
    label, expenses, total = sheet.find("Expenses against budget"), sheet.find("Sponsorship"), sheet.find("Total")
    if None in (staff, last, label, expenses, total):
        return [f"the nested reports' cells are missing: {sheet.values()[:6]}"]
    if not staff.row < last.row < label.row < expenses.row < total.row:
        problems.append(f"out of order: staff {staff.row}..{last.row}, label {label.row}, "
                        f"expenses {expenses.row}, total {total.row}")
    return problems


def check_package(path, sheets, suffix, fixtures):
    if suffix == ".xls":
        return [] if xls_drawing_sheets(path) == [True] else ["the sheet holds no drawing"]
    with zipfile.ZipFile(path) as package:
        pictures = sheet_pictures(package, 1)
    total = sheets[0].find("Total")
    if len(pictures) != 1:
        return [f"{len(pictures)} pictures"]
    row, column, media = pictures[0]
    problems = []
    if total is not None and row <= total.row:
        problems.append(f"the graph at row {row}, above the expenses' total at {total.row}")
    colours = bmp_colours(media)
    if colours is None or len(colours) < 3:
        problems.append("the graph is blank or no bitmap")
    return problems
