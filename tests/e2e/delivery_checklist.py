"""What the delivery checklist cases share: tests/fixtures/delivery_checklist.srd,
whose check boxes (char and numeric; text on the left, on the right, none)
must show "√" exactly where they are checked, whatever the conversion's code
page: the single-byte ones have no "√" of their own."""

NAME = "delivery_checklist"
SOURCES = ["fixtures/delivery_checklist.srd"]

TICK = "\u221a"
LABELS = ["Order", "Customer", "Payment", "Packing", "Signed", "Cover", "Wrapping", "Fragile"]
# As the data block holds them: order, customer, paid, packed, signed for
# (char, Y or N), insured, gift wrap, fragile (long, 1 or 0, or null).
DELIVERIES = [("D-1001", "Harbour Books", "Y", "Y", "N", 1, 0, 1),
              ("D-1002", "Linden Florist", "N", "Y", "Y", 0, 1, 0),
              ("D-1003", "Marsh & Daughters", "Y", "N", "Y", 1, 1, 0),
              ("D-1004", "Quayside Cafe", "N", "N", "N", None, 0, 1)]


def boxes(paid, packed, signed, insured, gift, fragile):
    """The check boxes of a row as the printed checklist shows them, by
    their column's label: a char box's text on the left two blanks before
    the tick, a numeric one's one blank; a text on the right one blank after
    it; a bare tick between blanks. An unchecked box shows its text alone or
    nothing, a null number nothing."""
    return {"Payment": "Paid  " + TICK if paid == "Y" else "Paid",
            "Packing": TICK + " Packed" if packed == "Y" else "Packed",
            "Signed": " " + TICK + " " if signed == "Y" else None,
            "Cover": None if insured is None else "Insured " + TICK if insured == 1 else "Insured",
            "Wrapping": TICK + " Gift wrap" if gift == 1 else "Gift wrap",
            "Fragile": " " + TICK + " " if fragile == 1 else None}


def expected_rows():
    rows = [["Delivery Checklist"], LABELS]
    for order, customer, *box_values in DELIVERIES:
        shown = boxes(*box_values)
        rows.append([order, customer] + [shown[label] for label in LABELS[2:] if shown[label] is not None])
    return [rows + [[f"{len(DELIVERIES)} deliveries"]]]


def check(sheets, suffix):
    """Each box's cell stands under its label, in its delivery's row, and no
    cell shows what a tick in the wrong code page reads as."""
    problems = []
    sheet = sheets[0]
    columns = {label: sheet.find(label) for label in LABELS}
    for order, customer, *box_values in DELIVERIES:
        row = sheet.find(order)
        for label, value in boxes(*box_values).items():
            if row is None or columns[label] is None:
                problems.append(f"no row for {order} or no column {label!r}")
                continue
            cell = sheet.cells.get((row.row, columns[label].column))
            got = cell.value if cell is not None and cell.value != "" else None
            if got != value:
                problems.append(f"{order} under {label!r} shows {got!r}, expected {value!r}")
    for cell in sheet.cells.values():
        if isinstance(cell.value, str) and any(c in cell.value for c in ("?", "\x1a", "\u00a1", "\uff61")):
            problems.append(f"{cell.value!r} at {cell.row},{cell.column} is not a tick")
    return problems
