"""fixtures/site_payroll_review.srd and fixtures/ledger_accounts_review.srd,
each on its own sheet: free-form DataWindows whose nested report carries
retrieval criteria as the painter writes them, raw tabs between the cells
of the criteria grid, on one line (the salary column's `>= 60000`) and over
two lines (account 105, or any account above 500). PowerBuilder creates
them without a word; the criteria is no expression. Each report shows the
rows its DataWindow holds, which the criteria would have retrieved: the
earners of each site (its nest argument is the site id), and the accounts
the ledger's review checks."""

NAME = "nested_report_criteria"
SOURCES = ["fixtures/site_payroll_review.srd", "fixtures/ledger_accounts_review.srd"]
LIB = "fixtures"

EARNERS = {
    "Dockside Depot": [("Amara Okafor", 72500.0, "Site manager"), ("Lucas Brandt", 61200.0, "Chief engineer")],
    "Hillcrest Works": [("Priya Raman", 64800.0, "Site manager")],
}
ACCOUNTS = [(105, "Petty cash", 250.0), (510, "Trade creditors", -18420.75), (620, "Accrued wages", -6310.0)]


def expected_rows():
    payroll = [["Site Payroll Review"]]
    for site, earners in EARNERS.items():
        payroll.append(["Site:", site])
        payroll.append(["Employee", "Salary", "Title"])
        payroll += [list(earner) for earner in earners]
    ledger = [["Ledger Accounts Review"], ["Ledger:", "General ledger"], ["Account", "Name", "Balance"]]
    ledger += [list(account) for account in ACCOUNTS]
    return [payroll, ledger]


def check(sheets, suffix):
    problems = []
    names = [sheet.name for sheet in sheets]
    if names != ["site_payroll_review", "ledger_accounts_review"]:
        problems.append(f"the sheets are {names}")
    # The reports keep their own display format, each column under its label.
    for sheet, label, value in ((sheets[0], "Salary", 61200.0), (sheets[1], "Balance", -18420.75)):
        head, cell = sheet.find(label), sheet.find(value)
        if head is None or cell is None or head.column != cell.column or not head.bold:
            problems.append(f"{sheet.name}: {value} is not under its bold label {label}: {head}, {cell}")
        elif "#,##0.00" not in cell.number_format:
            problems.append(f"{sheet.name}: {value} is not shown as #,##0.00: {cell.number_format!r}")
    return problems
