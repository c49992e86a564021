"""fixtures/region_review_composite.srd through Velmora: a composite of
three nested reports on one sheet. The Eastern customers (tabular, with a
count in its summary) and the Eastern monthly sales (grid, with a total)
print side by side, row by row; the Southern quarterly targets print
below them. Each report shows the rows its nest arguments select, as the
composite's retrieval gives them; April's sales are null and print
nothing."""

NAME = "region_review_composite"
SOURCES = ["fixtures/region_review_composite.srd"]
# Through Velmora, as any DataWindow: without it, a composite given alone goes
# through Report2Excel.
OPTIONS = ["--composite", "no"]
LIB = "fixtures"

CUSTOMERS = [("The Power Group", "Rutherford"), ("Darling Associates", "Raleigh"), ("P.S.C.", "Hartford"),
             ("Bensoul's Boutique", "Boston")]
SALES = [("January", 12040.50), ("February", 9875.25), ("March", 14410.00), ("April", None)]
SOUTH_TARGETS = [("Q1", 3000.0), ("Q2", 3200.0), ("Q3", 3400.0)]


def expected_rows():
    rows = [["Region Review"], ["Customer", "City", "Month", "Amount"]]
    for (company, city), (month, amount) in zip(CUSTOMERS, SALES):
        rows.append([value for value in (company, city, month, amount) if value is not None])
    rows.append([f"{len(CUSTOMERS)} customers", sum(amount for _, amount in SALES if amount is not None)])
    rows.append(["Quarter", "Target"])
    rows += [[quarter, target] for quarter, target in SOUTH_TARGETS]
    rows.append(["Page 1 of 1"])
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    # Side by side: the sales columns stand right of the customers', each
    # report's rows on the same sheet rows; the targets start in the first
    # column again, below both.
    city, month, quarter = sheet.find("City"), sheet.find("Month"), sheet.find("Quarter")
    if None in (city, month, quarter) or not (city.row == month.row and month.column > city.column):
        problems.append(f"the two upper reports are not side by side: {city}, {month}")
    elif quarter.column != sheet.find("Customer").column or quarter.row <= sheet.find("4 customers").row:
        problems.append(f"the targets are not below the customers: {quarter}")
    return problems
