"""examples/branch_review.srd through Report2Excel: a composite of a staff
grid, an expenses report and a graph. The two reports of tabular and grid
style become Sheet1 and Sheet2 in printed order; the graph is no sheet,
which the tool tells.
The values are the children's data blocks as their printed pages show
them (the contract through its code table, variance = budget less actual
with nulls as 0, the summary sums)."""
import datetime

NAME = "branch_review"
SOURCES = ["../examples/branch_review.srd"]
OPTIONS = ["--composite"]
LIB = "../examples"
TOOL_SAYS = ["branch_review.srd: report dw_web has DataWindow.Processing 3: it gets no sheet"]

CONTRACT = {"F": "Full time", "P": "Part time", "C": "Contractor"}
STAFF = [
    (3104, "Beatriz Lomeli", "Branch manager", "2015-09-01", "F", 72400.00, None),
    (3117, "Callum Reid", "Senior teller", "2018-02-12", "F", 48150.00, "2024-10-01"),
    (3125, "Dilnoza Karimova", "Teller", "2021-06-21", "P", 26300.00, None),
    (3131, "Ethan Vo", "Teller", "2022-01-10", "F", 39800.00, None),
    (3138, "Farah Siddiqui", "Mortgage adviser", "2019-11-04", "F", 61250.00, None),
    (3142, "Gideon Mensah", "Mortgage adviser", "2023-03-27", "C", 58900.00, "2024-12-31"),
    (3150, "H\u00e9l\u00e8ne Dubois", "Customer service", "2020-08-17", "P", 24750.00, None),
    (3156, "Ivan Horvat", "Customer service", "2024-04-02", "F", 36100.00, None),
    (3163, "Jia Hui Tan", "Operations clerk", "2017-05-15", "F", 41800.00, None),
    (3170, "Kofi Asante", "Security", "2016-12-05", "C", None, "2024-09-30"),
]
EXPENSES = [
    ("Premises", "Rent", 54000.00, 54000.00), ("Premises", "Electricity", 9600.00, 11240.35),
    ("Premises", "Cleaning", 7200.00, 6985.00), ("Premises", "Repairs", 4000.00, 612.80),
    ("Staff", "Training", 6500.00, 8120.00), ("Staff", "Travel", 3000.00, 1875.45),
    ("Staff", "Recruitment", 2500.00, None), ("Technology", "Licences", 12800.00, 12800.00),
    ("Technology", "Hardware", 8000.00, 9744.10), ("Technology", "Supplier credit note", 0.00, -1450.00),
    ("Marketing", "Local events", 3500.00, 2210.60), ("Marketing", "Print", 1500.00, 1698.25),
    ("Marketing", "Sponsorship", None, 750.00),
]


def day(text):
    return None if text is None else datetime.datetime.strptime(text, "%Y-%m-%d")


def present(values):
    return [value for value in values if value is not None]


def expected_rows():
    staff = [["ID", "Name", "Position", "Started", "Contract", "Salary", "Review due"]]
    for number, name, position, started, contract, salary, review in STAFF:
        staff.append(present([number, name, position, day(started), CONTRACT[contract], salary, day(review)]))
    staff.append([f"{len(STAFF)} staff", sum(row[5] for row in STAFF if row[5] is not None)])
    expenses = [["Category", "Item", "Budget", "Actual", "Variance"]]
    for category, item, budget, actual in EXPENSES:
        expenses.append(present([category, item, budget, actual, (budget or 0) - (actual or 0)]))
    budgets = sum(row[2] for row in EXPENSES if row[2] is not None)
    actuals = sum(row[3] for row in EXPENSES if row[3] is not None)
    expenses.append(["Total", budgets, actuals, budgets - actuals])
    return [staff, expenses]


def check(sheets, suffix):
    names = [sheet.name for sheet in sheets]
    return [] if names == ["Sheet1", "Sheet2"] else [f"sheets {names}"]
