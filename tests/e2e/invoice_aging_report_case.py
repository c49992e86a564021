"""examples/invoice_aging_report.srd: open invoices grouped by sales
representative (a new page each) and customer, with trailer sums, a boxed
grand total on a filled rectangle and a page footer. The values below are
read off the source's data block as its printed page shows them: balances
are amount less paid, days over count from the due date to 30 June 2024
for invoices with a balance, nulls print nothing."""
import datetime

from workbook_reading import same

NAME = "invoice_aging_report"
SOURCES = ["../examples/invoice_aging_report.srd"]


def d(year, month, day):
    return datetime.datetime(year, month, day)


def printed_today(value):
    # The header prints the day of the conversion; it may just have passed
    # midnight.
    today = datetime.date.today()
    days = [today, today - datetime.timedelta(days=1)]
    return value in [f"Printed on {day.strftime('%B')} {day.day}, {day.year}" for day in days]


# The trailers sum decimal(2) columns: each total is exact, the double
# nearest the printed value, never one carrying a binary fraction.
EXACT_TOTALS = [2290.75, 5110.8, 422.1, 11679.05, 3855.4, 7823.65, 15080.75, 1098.9, 1390.6, 28675.25, 11105.0,
                17570.25, 3000.0, 6720.45, 284.99, 20245.74, 10240.3, 10005.44, 60600.04, 35399.34]


def expected_rows():
    return [[
        ["Open Invoices by Sales Representative"],
        [printed_today],
        ["Invoice", "Dated", "Due", "Amount", "Paid", "Balance", "Days over"],
        ["Anna Keller"],
        ["Brightwater Foods"],
        [4101, d(2024, 3, 4), d(2024, 4, 3), 1840.0, 1840.0, 0.0, 0],
        [4127, d(2024, 4, 12), d(2024, 5, 12), 2315.5, 1000.0, 1315.5, 49],
        [4163, d(2024, 5, 20), d(2024, 6, 19), 975.25, 975.25, 11],
        ["Customer balance:", 2290.75],
        ["Harbor Marine Supply"],
        [4108, d(2024, 3, 11), d(2024, 4, 10), 4200.0, 0.0, 4200.0, 81],
        [4140, d(2024, 4, 25), d(2024, 5, 25), -350.0, -350.0, 0],
        [4171, d(2024, 5, 28), d(2024, 6, 27), 1260.8, 1260.8, 3],
        ["Customer balance:", 5110.8],
        ["Lindqvist Bakery"],
        [4119, d(2024, 4, 2), d(2024, 5, 2), 615.4, 615.4, 0.0, 0],
        [4158, d(2024, 5, 15), d(2024, 6, 14), 822.1, 400.0, 422.1, 16],
        ["Customer balance:", 422.1],
        ["Total for Anna Keller:", 11679.05, 3855.4, 7823.65],
        ["Daniel Osei"],
        ["Cobalt Ridge Mining"],
        [4103, d(2024, 3, 6), d(2024, 4, 5), 12850.0, 6000.0, 6850.0, 86],
        [4131, d(2024, 4, 16), d(2024, 5, 16), 9430.75, 9430.75, 45],
        [4166, d(2024, 5, 23), d(2024, 6, 22), -1200.0, -1200.0, 0],
        ["Customer balance:", 15080.75],
        ["Greenfield Co-op"],
        [4112, d(2024, 3, 18), d(2024, 4, 17), 530.0, 530.0, 0.0, 0],
        [4145, d(2024, 5, 2), d(2024, 6, 1), 710.9, 710.9, 29],
        [4176, d(2024, 6, 5), d(2024, 7, 5), 388.0, 388.0, -5],
        ["Customer balance:", 1098.9],
        ["Pinecrest Clinics"],
        [4122, d(2024, 4, 5), d(2024, 5, 5), 3075.0, 3075.0, 0.0, 0],
        [4150, d(2024, 5, 8), d(2024, 6, 7), 2890.6, 1500.0, 1390.6, 23],
        ["Customer balance:", 1390.6],
        ["Total for Daniel Osei:", 28675.25, 11105.0, 17570.25],
        ["Marta Ruiz"],
        ["Alder & Finch Legal"],
        [4106, d(2024, 3, 8), d(2024, 4, 7), 1500.0, 1500.0, 84],
        [4136, d(2024, 4, 22), d(2024, 5, 22), 1500.0, 1500.0, 0.0, 0],
        [4169, d(2024, 5, 27), d(2024, 6, 26), 1500.0, 1500.0, 4],
        ["Customer balance:", 3000.0],
        ["Northgate Hotels"],
        [4115, d(2024, 3, 25), d(2024, 4, 24), 6740.3, 6740.3, 0.0, 0],
        [4142, d(2024, 4, 29), d(2024, 5, 29), 5210.0, 2000.0, 3210.0, 32],
        [4159, d(2024, 5, 16), d(2024, 6, 15), -480.0, -480.0, 0],
        [4180, d(2024, 6, 10), d(2024, 7, 10), 3990.45, 3990.45, -10],
        ["Customer balance:", 6720.45],
        ["Sable Street Garage"],
        [4125, d(2024, 4, 9), 284.99, 284.99],
        ["Customer balance:", 284.99],
        ["Total for Marta Ruiz:", 20245.74, 10240.3, 10005.44],
        ["Outstanding, all representatives:", 60600.04, 35399.34],
        ["Invoices listed: 24", "Page 1 of 1"],
    ]]


# Invoice number -> balance (amount less paid), as the data block gives them.
BALANCES = {4101: 0.0, 4127: 1315.5, 4163: 975.25, 4108: 4200.0, 4140: -350.0, 4171: 1260.8, 4119: 0.0,
            4158: 422.1, 4103: 6850.0, 4131: 9430.75, 4166: -1200.0, 4112: 0.0, 4145: 710.9, 4176: 388.0,
            4122: 0.0, 4150: 1390.6, 4106: 1500.0, 4136: 0.0, 4169: 1500.0, 4115: 0.0, 4142: 3210.0,
            4159: -480.0, 4180: 3990.45, 4125: 284.99}


def balance_format_problems(sheet):
    """The Balance field's format expression picks, row by row, the format
    that marks a credit (a negative balance) "CR" in brackets, and the plain
    one for every other balance."""
    label = sheet.find("Balance")
    if label is None:
        return ["no Balance label"]
    problems = []
    for invoice, balance in BALANCES.items():
        number = sheet.find(invoice)
        cell = number and sheet.cells.get((number.row, label.column))
        if cell is None or not same(cell.value, balance):
            problems.append(f"invoice {invoice}: no balance {balance} below the label: {cell and cell.value!r}")
            continue
        wanted = '#,##0.00;(#,##0.00) "CR"' if balance < 0 else "#,##0.00"
        if cell.number_format != wanted:
            problems.append(f"invoice {invoice}: balance format {cell.number_format!r}, expected {wanted!r}")
    return problems


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    if sheet.name != NAME:
        problems.append(f"sheet name {sheet.name!r}")
    title = sheet.find("Open Invoices by Sales Representative")
    if title is None or not title.bold:
        problems.append("the title is not a bold cell")
    # Each representative starts a new page: the page begins with the row
    # of the group header.
    starts = [row for row in sheet.row_breaks]
    names = [sheet.cells[key].value for key in sorted(sheet.cells) if key[0] in starts and sheet.cells[key].value]
    if names != ["Daniel Osei", "Marta Ruiz"]:
        problems.append(f"page breaks before {names}, rows {starts}")
    # The header's rows repeat on every page and stay in view.
    labels = sheet.find("Invoice")
    if suffix == ".xlsx":
        if sheet.title_rows is None or labels is None or not (sheet.title_rows[0] == 0 <= labels.row
                                                               <= sheet.title_rows[1]):
            problems.append(f"print titles {sheet.title_rows}")
    if labels is None or sheet.frozen_rows <= labels.row:
        problems.append(f"frozen rows {sheet.frozen_rows}")
    # Numbers are numbers, dates are dates with the source's display format.
    first = sheet.find(4101)
    if first is None:
        problems.append("invoice 4101 is not a number")
    else:
        dated = sheet.cells.get((first.row, first.column + 1))
        if dated is None or not dated.is_date or "dd" not in dated.number_format.lower():
            problems.append(f"the invoice date is not a dated cell: {dated and dated.number_format}")
    total = sheet.find(35399.34)
    if total is None or not all(total.borders):
        problems.append("the boxed grand balance has no box")
    problems += balance_format_problems(sheet)
    inexact = [value for value in EXACT_TOTALS if sheet.find(value) is None]
    if inexact:
        problems.append(f"no cell holds exactly {inexact}")
    return problems
