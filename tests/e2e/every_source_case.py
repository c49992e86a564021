"""Every fixture and example that no other case converts, in one workbook of
a sheet each: each must convert, read back in openpyxl and xlrd and open in
LibreOffice, and a few rows a person reads on its printed page must be
there, whole and in order, numbers as numbers and dates as dates. Sources
whose look is nested reports or graphs (built elsewhere) only have to
convert and open. A label DataWindow among them is left out: the converter
does not lay out that style and writes the others."""
import datetime

from workbook_reading import same

NAME = "every_source"
LIB = "fixtures"

TICK = "\u221a"


def today_is(prefix, pattern):
    def printed_today(value):
        today = datetime.date.today()
        return value in [prefix + day.strftime(pattern) for day in (today, today - datetime.timedelta(1))]
    printed_today.__name__ = f"{prefix}<today>"
    return printed_today


def when(*parts):
    return datetime.datetime(*parts)


# Per source, rows as printed, each a whole row of the sheet's values.
SHEETS = [
    ("fixtures/code_tables.srd", [
        ["Item:", 1], ["Priority:", "High"], ["State:", TICK + " Active"], ["Rate:", "Five percent"],
        ["Department:", "R & D"], ["Due:", "New year"], ["Flag:", "(none)"], ["Size:", "Medium"]]),
    ("fixtures/composite_child_customers.srd", [
        ["Customer", "City"], ["P.S.C.", "Hartford"], ["Bensoul's Boutique", "Boston"], ["4 customers"]]),
    ("fixtures/composite_child_sales.srd", [["Month", "Amount"], ["January", 12040.5], ["April"], [36325.75]]),
    ("fixtures/contact_misaligned.srd", [["City:", "Boston", "MA", "02116"], ["617 555 0101"]]),
    ("fixtures/customer_freeform.srd", [
        ["Last contact:", when(2023, 11, 2, 10, 15)], ["Name:", "Michaels", "Devlin"], ["3114 Pioneer Avenue"],
        ["Rutherford", "NJ", "07070"], ["(201) 555-8966", "Tilde ~ and 'quote' kept"]]),
    ("fixtures/d_dept_list.srd", [["R & D"], ["Sales"], ["Finance"]]),
    ("fixtures/d_region_list.srd", [["Western Region"], ['Southern "Sun" Belt']]),
    ("fixtures/dept_salary_group.srd", [
        ["Salaries by Department"], [today_is("Printed ", "%d %b %Y")], ["Employee", "Salary"], [100, "R & D"],
        ["Fran Whitney", 45700], ["Status total:", 107700], [3, "Department total:", 165190], [284922.125]]),
    ("fixtures/employee_grid.srd", [
        [105, "Matthew", "Cobb", "R & D", 62000, when(1994, 7, 2), "Active", 0],
        [160, "Robert", "Breault", "R & D", 57490, "Active"], ["Total:", 321412]]),
    ("fixtures/order_tabular.srd", [
        [2001, when(2024, 1, 3, 9, 15), "The Power Group", "Eastern Region", 12, 9, 108, " " + TICK + " "],
        [2005, "P.S.C.", "Eastern Region", 100, 0.5, 50], ["5 orders", 519.5]]),
    ("fixtures/product_nup.srd", [
        ["Product Catalogue"], [300, "Tee Shirt", 301, "Tee Shirt", 302, "Tee Shirt"],
        ["Plastic visor", "Hooded"]]),
    ("fixtures/region_sales_report.srd", [
        ["Regional Sales"], ["Region", "City", "Product", "Qty", "Amount", "Sold"],
        ["East", "Boston", "Lamp", 3, 129.9, when(1999, 3, 4, 9, 15)], ["Desk", 1, -45, when(1999, 3, 5, 14, 30)],
        ["Seattle", "Chair", 2, 118], ["Grand total:", 958.5]]),
    ("fixtures/staff_grid_edge.srd", [["Employee", "Name", "Salary"], [1, "Ann Lee", 52000], ["Total:", 100500.5]]),
    ("fixtures/visit_notes_slide.srd", [["Signed:"], ["Jane Doe"]]),
    ("../examples/branch_expenses.srd", [
        ["Premises", "Electricity", 9600, 11240.35, -1640.35], ["Staff", "Recruitment", 2500, 2500],
        ["Total", 112600, 108586.55, 4013.45]]),
    ("../examples/branch_staff_grid.srd", [
        [3150, "H\u00e9l\u00e8ne Dubois", "Customer service", when(2020, 8, 17), "Part time", 24750],
        ["10 staff", 409450]]),
    # Converts and opens.
    ("fixtures/composite_orders_report.srd", None),
    ("fixtures/sales_graph.srd", None),
    ("../examples/website_visits_graph.srd", None),
]

# The label style is not laid out: its DataWindow gets no sheet, which the
# tool tells, and the others convert all the same.
REFUSED = ["fixtures/customer_label.srd"]
TOOL_SAYS = ["customer_label.srd is a label DataWindow (DataWindow.Processing 2), which the library does not lay "
             "out: it gets no sheet"]

SOURCES = [source for source, _ in SHEETS] + REFUSED
# customer_freeform's one Chinese face asks for code page 936, the others for
# 1252: one call has one code page, and the Western texts ("Hélène") need 1252.
# The composite among them goes on a sheet of its own through Velmora: a
# composite beside other sources is refused without --composite no.
OPTIONS = ["--codepage", "1252", "--composite", "no"]


def expected_rows():
    return [None] * len(SHEETS)


def holds(values, row):
    return len(values) == len(row) and all(same(a, b) for a, b in zip(values, row))


def check(sheets, suffix):
    problems = []
    for sheet, (source, rows) in zip(sheets, SHEETS):
        if rows is None:
            continue
        printed = sheet.values()
        at = 0
        for row in rows:
            found = next((i for i in range(at, len(printed)) if holds(printed[i], row)), None)
            if found is None:
                problems.append(f"{source}: no row {row} (after row {at}) in:\n"
                                + "\n".join(f"    {values}" for values in printed))
                break
            at = found + 1
    by_name = {sheet.name: sheet for sheet in sheets}
    if "customer_label" in by_name:
        problems.append("the label DataWindow got a sheet")
    # The groups that start a new page begin with their header.
    group = by_name.get("dept_salary_group")
    if group is not None:
        starts = [group.cells[key].value for key in sorted(group.cells)
                  if key[0] in group.row_breaks and key[1] == 0 and group.cells[key].value is not None]
        if starts != [200, 300]:
            problems.append(f"dept_salary_group: pages begin with {starts}, rows {group.row_breaks}")
    # The long note wraps in a cell as tall as the note's rows on the page.
    visit = by_name.get("visit_notes_slide")
    note = next((cell for cell in visit.cells.values() if str(cell.value).startswith("The customer asked")), None) \
        if visit is not None else None
    if note is None or not note.wrap or not any(m[0] == note.row and m[1] > m[0] for m in visit.merged):
        problems.append(f"visit_notes_slide: the note is not a wrapped cell over its rows: {note}")
    grid = by_name.get("employee_grid")
    if grid is not None:
        started = grid.find(datetime.datetime(1994, 7, 2))
        if started is None or not started.is_date or not started.number_format:
            problems.append("employee_grid: the start date is not a dated cell")
    return problems
