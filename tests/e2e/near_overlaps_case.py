"""Objects that barely overlap, where PowerBuilder prints both texts: every
value must reach a cell of its own.

- incident_review_freeform.srd: a "Severity" label reaching 5 units into the
  title field beside it, and boxed fields under their labels, in every row;
- order_lines_by_order.srd: a group trailer whose wide shipping column (its
  values a few characters long) runs over the order's quantity total and
  just into its amount total."""

NAME = "near_overlaps"
SOURCES = ["fixtures/incident_review_freeform.srd", "fixtures/order_lines_by_order.srd"]

INCIDENTS = [("Boiler pressure alarm in plant room B", "J. Okafor", "Relief valve opened twice during the night shift", 2),
             ("Forklift brake fault on bay four truck", "M. Lindqvist", "Brakes soft on bay 4 truck, taken out of service", 3),
             ("Door sensor offline", "A. Petrov", "Loading door sensor lost power after storm", 1)]

ORDERS = [(5001, "Harbour Tools", "Road", [("Socket set", 4, 38.5), ("Torque wrench", 1, 129.0)]),
          (5002, "Linden Farm Supply", "Air", [("Fence wire 50m", 6, 22.75)]),
          (5003, "Mistral Marine", "Sea", [("Bilge pump", 2, 96.4), ("Hose clamp", 25, 1.2), ("Deck brush", 3, 14.0)])]


def expected_rows():
    incidents = []
    for title, reporter, summary, severity in INCIDENTS:
        incidents += [["Title:", title, "Severity", severity], ["Reported by:", reporter], ["Summary:", summary]]
    orders = [["Order", "Product", "Qty", "Amount"]]
    for number, customer, ship_via, lines in ORDERS:
        orders.append([number, customer])
        orders += [[product, quantity, quantity * price] for product, quantity, price in lines]
        orders.append(["Shipped by", ship_via, sum(q for _, q, _ in lines), sum(q * p for _, q, p in lines)])
    return [incidents, orders]


def check(sheets, suffix):
    """Each value in a cell of its own: the label beside the title field does
    not share the field's cell, nor the shipping method the totals'."""
    problems = []
    incidents, orders = sheets
    for title, *_ in INCIDENTS:
        field = incidents.find(title)
        if field is None or not any(cell.value == "Severity" and cell.row == field.row and cell.column > field.column
                                    for cell in incidents.cells.values()):
            problems.append(f"the title {title!r} does not stand in a cell of its own left of the Severity label")
    for _, _, ship_via, lines in ORDERS:
        method = orders.find(ship_via)
        total = orders.find(sum(q for _, q, _ in lines))
        if method is None or total is None or (method.row, method.column) == (total.row, total.column):
            problems.append(f"{ship_via}: the shipping method and the quantity total do not have cells of their own")
    return problems
