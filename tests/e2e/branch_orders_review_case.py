"""fixtures/branch_orders_review.srd: a free-form report of branches grouped
by region. Each branch's detail shows a nested report of that branch's
orders (its nest argument is the branch id), and each region's trailer a
nested report of that region's quarterly targets (its nest argument is the
region). Every nested report shows the rows of its own parent row, also
when a later branch or region has more rows than the first."""

NAME = "branch_orders_review"
SOURCES = ["fixtures/branch_orders_review.srd"]
LIB = "fixtures"

ORDERS = {
    "Harbour Street": [("A-1001", "Harbor Cafe", 420.00), ("A-1002", "Mill Lane Bakery", 1180.50)],
    "Mill Lane": [("B-2001", "Quayside Books", 310.00)],
    "Orchard Road": [("C-3001", "Orchard Clinic", 2240.00), ("C-3002", "Riverside Hotel", 965.25),
                     ("C-3003", "Summit Gym", 75.00)],
}
REGIONS = [
    ("North", ["Harbour Street", "Mill Lane"], [("Q1", 5000.0), ("Q2", 5500.0)]),
    ("South", ["Orchard Road"], [("Q1", 3000.0), ("Q2", 3200.0), ("Q3", 3400.0)]),
]


def expected_rows():
    rows = [["Branch Order Review"]]
    for region, branches, targets in REGIONS:
        rows.append([region])
        for branch in branches:
            rows.append(["Branch:", branch])
            rows.append(["Order", "Customer", "Amount"])
            rows += [list(order) for order in ORDERS[branch]]
        rows.append(["Quarterly targets"])
        rows.append(["Quarter", "Target"])
        rows += [list(target) for target in targets]
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    # The nested reports keep their own display format and bold labels, and
    # each report's columns line up under its labels.
    for value in (75.0, 3400.0):
        cell = next((c for c in sheet.cells.values() if c.value == value), None)
        if cell is None or "#,##0.00" not in cell.number_format:
            problems.append(f"{value} is not shown as #,##0.00: {cell and cell.number_format!r}")
    label = sheet.find("Amount")
    amount = sheet.find(2240.0)
    if label is None or amount is None or label.column != amount.column or not label.bold:
        problems.append(f"the amounts are not under their bold label: {label}, {amount}")
    return problems
