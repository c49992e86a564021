#!/usr/bin/env python3
"""Runs pbrt-describe.exe under Wine and checks what it prints.

    check_describe.py fixture|example <name.srd> <pbrt-describe.exe> <folder> <emulator command...>
    check_describe.py usage|broken|requests|codepages <pbrt-describe.exe> <fixtures dir> <emulator command...>

For a fixture or an example: the summary agrees with the Describe answers,
--data has one line per row, the regenerated syntax (with its data clause)
compiles again to the same syntax and data, and the answers listed below for
that source. A Wine start costs more than everything the tool answers, so
each command line that used to be a start of its own is a run of one start
(--then between them, --framed to tell the answers apart); only the
regenerated syntax, written out from the first start's answers, takes a
second. Starts that are independent run side by side. Every example must have answers of its own. A source whose
text is of another code page than 1252 is answered by the tool started in
the prefix of that code page's locale with --codepage, and its arguments and
answers carry that code page's characters. --which-codepage names that
code page for each source as velmora-convert chooses it: from the fonts'
script, else from the characters of a Unicode export.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def expect(actual, expected, what):
    check(actual == expected, f"{what}: expected {expected!r}, got {actual!r}")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# Sources of another code page than 1252: the code page and its locale.
CODE_PAGES = {
    "jp_staff_grid.srd": (932, "ja_JP.UTF-8"),
    "kr_customer_card.srd": (949, "ko_KR.UTF-8"),
    "tw_region_sales.srd": (950, "zh_TW.UTF-8"),
    "jp_product_card.srd": (932, "ja_JP.UTF-8"),
    "cn_stock_grid.srd": (936, "zh_CN.UTF-8"),
    "kr_visit_log.srd": (949, "ko_KR.UTF-8"),
}


class Tool:
    def __init__(self, exe, emulator, code_page=None):
        self.exe = exe
        self.emulator = emulator
        # (code page, locale) to run under, or None for 1252.
        self.code_page = code_page
        self.encoding = f"cp{code_page[0]}" if code_page else "cp1252"

    def run(self, args):
        """Runs the tool once: its exit status, standard output and standard error."""
        rc, out, err = self.start(args)
        return (rc, out.decode(self.encoding, "replace"), err)

    def start(self, args):
        # A lost Wine start that ends is started again by the emulator
        # (run_under_wine.sh), whose note is passed on to this checker's own
        # standard error. One that never comes back, having said nothing at
        # all, is started again here, once, with a note; a run that said
        # anything stands.
        command = self.emulator + [self.exe] + args
        env = dict(os.environ)
        if self.code_page:
            command += ["--codepage", str(self.code_page[0])]
            env["VELMORA_WINE_LOCALE"] = self.code_page[1]
        try:
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=300, env=env)
        except subprocess.TimeoutExpired as hung:
            if hung.stdout or hung.stderr:
                raise
            print(f"check_describe: {args} never came back and said nothing (a lost Wine start); starting it again",
                  file=sys.stderr)
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=300, env=env)
        err = b""
        for line in done.stderr.splitlines(keepends=True):
            if line.startswith(b"run_under_wine: "):
                sys.stderr.buffer.write(line)
            else:
                err += line
        # The tool writes the ANSI code page's bytes; its output is split
        # before it is decoded.
        return (done.returncode, done.stdout, err.decode(self.encoding, "replace"))

    def answer(self, args, what):
        """Runs a command that must succeed; its output lines (CR LF ends)."""
        rc, out, err = self.run(args)
        expect(rc, 0, f"{what}: exit status (stderr {err!r})")
        expect(err, "", f"{what}: stderr")
        check(out == "" or out.endswith("\r\n"), f"{what}: output does not end in CR LF: {out[-40:]!r}")
        return out

    def answers(self, runs, what):
        """Runs command lines that must succeed, (arguments, what) each, as
        the runs of one start; for each, the list of its answers, whose
        concatenation is what a start of its own prints."""
        args = ["--framed"]
        for i, (run, _) in enumerate(runs):
            args += (["--then"] if i else []) + run
        rc, out, err = self.start(args)
        expect(rc, 0, f"{what}: exit status (stderr {err!r})")
        expect(err, "", f"{what}: stderr")
        answered = [[] for _ in runs]
        for run, answer, text in split_frames(out, what):
            if not 1 <= run <= len(runs):
                check(False, f"{what}: an answer of run {run}, of {len(runs)} runs")
                break
            expect(answer, len(answered[run - 1]) + 1, f"{what}: the answer's number in run {run}")
            answered[run - 1].append(text.decode(self.encoding, "replace"))
        for (run, run_what), answers in zip(runs, answered):
            check(answers, f"{run_what}: no answer")
            check(all(a.endswith("\r\n") for a in answers if a),
                  f"{run_what}: an answer does not end in CR LF: {answers!r}")
        return answered


# "[answer <run>.<n>: <bytes> bytes]" and CR LF before each answer of --framed.
FRAME = re.compile(rb"\[answer (\d+)\.(\d+): (\d+) bytes\]\r\n")


def split_frames(out, what):
    """(run, answer, bytes) of each framed answer in `out`, in order; the
    length in the frame, not the answer's text, says where it ends."""
    frames = []
    at = 0
    while at < len(out):
        frame = FRAME.match(out, at)
        if frame is None:
            check(False, f"{what}: no frame at byte {at}: {out[at:at + 60]!r}")
            break
        start, end = frame.end(), frame.end() + int(frame[3])
        if end > len(out):
            check(False, f"{what}: {frame[0]!r} but {len(out) - start} bytes left")
            break
        frames.append((int(frame[1]), int(frame[2]), out[start:end]))
        at = end
    # Runs come in order, each whole before the next.
    runs = [run for run, _, _ in frames]
    expect(runs, sorted(runs), f"{what}: the runs' order")
    return frames


def side_by_side(function, items):
    """function(item) for each item, a few at a time; the results in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        return list(pool.map(function, items))


def lines(text):
    return text.split("\r\n")[:-1] if text else []


# Answers read off the fixtures' sources: requests in order, and the lines
# they print. "{lib}" stands for the fixtures folder as a library path.
EXPECTED = {
    "employee_grid.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--evaluate", "emp_lname", "--rows", "1,8",
          "--describe", "#3.Name", "--describe", "emp_id.ColType", "--describe", "nothere.Width"],
         ["DataWindow.Processing = 1", "RowCount = 8", "Evaluate('emp_lname', 1) = Whitney",
          "Evaluate('emp_lname', 8) = O'Brien", "#3.Name = emp_lname", "emp_id.ColType = long",
          "nothere.Width = !"]),
    ],
    "order_tabular.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--evaluate", "customer", "--rows", "3",
          "--describe", "region.dddw.name", "--describe", "DataWindow.Table.Sort"],
         ["DataWindow.Processing = 0", "RowCount = 5", "Evaluate('customer', 3) = Darling Associates",
          "region.dddw.name = d_region_list", "DataWindow.Table.Sort = order_date A order_id A"]),
        # The drop-down's DataWindow is found on the library path.
        (["--lib", "{lib}"], {"contains": ["child d_region_list: 4 rows"]}),
    ],
    "customer_freeform.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--evaluate", "lname", "--rows", "all",
          "--describe", "discount.ColType"],
         ["DataWindow.Processing = 0", "RowCount = 2", "Evaluate('lname', 1) = Devlin",
          "Evaluate('lname', 2) = Reiser", "discount.ColType = real"]),
    ],
    "dept_salary_group.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.header.1.Height",
          "--describe", "DataWindow.trailer.2.Height", "--evaluate", "emp_name", "--rows", "5"],
         ["DataWindow.Processing = 0", "RowCount = 7", "DataWindow.header.1.Height = 96",
          "DataWindow.trailer.2.Height = 76", "Evaluate('emp_name', 5) = Jeannette Bertrand"]),
    ],
    "product_nup.srd": [
        (["--describe", "DataWindow.rows_per_detail", "--rowcount", "--describe", "name_3.row_in_detail",
          "--evaluate", "name", "--rows", "4"],
         ["DataWindow.rows_per_detail = 3", "RowCount = 8", "name_3.row_in_detail = 3",
          "Evaluate('name', 4) = Baseball Cap"]),
    ],
    "sales_crosstab.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "region_t.Band",
          "--evaluate", "region", "--rows", "2"],
         ["DataWindow.Processing = 4", "RowCount = 5", "region_t.Band = header[2]",
          "Evaluate('region', 2) = Central"]),
    ],
    "composite_orders_report.srd": [
        (["--describe", "DataWindow.Processing", "--describe", "DataWindow.Nested", "--rowcount",
          "--describe", "dw_sales.DataObject"],
         ["DataWindow.Processing = 5", "DataWindow.Nested = yes", "RowCount = 1",
          "dw_sales.DataObject = composite_child_sales"]),
        # Its children come from the library path, the first folder of which
        # does not exist.
        (["--lib", "Z:\\no\\such\\folder;{lib}"],
         {"contains": ["child composite_child_customers: 4 rows", "child composite_child_sales: 4 rows",
                       "child employee_grid: 8 rows"]}),
        ([], {"contains": ["child composite_child_customers: no composite_child_customers.srd in the library path"]}),
    ],
    "composite_child_customers.srd": [
        (["--rowcount", "--evaluate", "company_name", "--rows", "4", "--describe", "DataWindow.Table.Arguments"],
         ["RowCount = 4", "Evaluate('company_name', 4) = Bensoul's Boutique",
          "DataWindow.Table.Arguments = (as_region,string)"]),
        (["--argument", "as_region=Eastern", "--evaluate", "if(as_region = 'Eastern', 'east', 'other')",
          "--evaluate", "isnull(as_region)"],
         ["Evaluate(\"if(as_region = 'Eastern', 'east', 'other')\", 1) = east",
          "Evaluate('isnull(as_region)', 1) = false"]),
    ],
    "composite_child_sales.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--evaluate", "month_name", "--rows", "1,4"],
         ["DataWindow.Processing = 1", "RowCount = 4", "Evaluate('month_name', 1) = January",
          "Evaluate('month_name', 4) = April"]),
    ],
    "sales_graph.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Objects",
          "--describe", "gr_sales.Type"],
         ["DataWindow.Processing = 3", "RowCount = 8", "DataWindow.Objects = gr_sales", "gr_sales.Type = graph"]),
    ],
    "dept_tree.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "city.Band",
          "--evaluate", "emp_name", "--rows", "6"],
         ["DataWindow.Processing = 8", "RowCount = 6", "city.Band = tree.level.2",
          "Evaluate('emp_name', 6) = Philip Chin"]),
    ],
    "customer_label.srd": [
        # An expression with ' goes to Evaluate between double quotes.
        (["--describe", "DataWindow.Processing", "--describe", "DataWindow.Units", "--rowcount",
          "--evaluate", "trim(fname) + ' ' + trim(lname)", "--rows", "3"],
         ["DataWindow.Processing = 2", "DataWindow.Units = 1", "RowCount = 4",
          "Evaluate(\"trim(fname) + ' ' + trim(lname)\", 3) = Erin Niedringhaus"]),
    ],
    # A report's retrieval criteria is answered as written; the reports' children come from the library path.
    "site_payroll_review.srd": [
        (["--describe", "dw_earners.Criteria", "--describe", "dw_earners.DataObject", "--rowcount"],
         ["dw_earners.Criteria = \t\t>= 60000\t", "dw_earners.DataObject = review_site_earners", "RowCount = 2"]),
        (["--lib", "{lib}"], {"contains": ["child review_site_earners: 3 rows"]}),
    ],
    "ledger_accounts_review.srd": [
        (["--describe", "dw_accounts.Criteria"], ["dw_accounts.Criteria = 105\t\t", ">500\t\t"]),
        (["--lib", "{lib}"], {"contains": ["child review_ledger_accounts: 3 rows"]}),
    ],
    # Exports in the wild.
    "wild/unnamed_objects.srd": [
        # The summary lists every object; unnamed ones by their generated names.
        ([], {"contains": ["objects     11", "  obj_1       text       header", "  obj_4       line       header",
                           "  customer_t  text       header", "  obj_7       compute    footer"]}),
        (["--describe", "obj_5.Expression", "--modify", "obj_1.Text='Paid Invoices'", "--describe", "obj_1.Text"],
         ["obj_5.Expression = sum(amount for all)", "Modify(obj_1.Text='Paid Invoices') =",
          "obj_1.Text = Paid Invoices"]),
        # Several properties: an answer a line, up to the first invalid one.
        (["--describe", "obj_5.Expression obj_6.Type nothere.Type obj_1.Type"],
         ["obj_5.Expression obj_6.Type nothere.Type obj_1.Type = sum(amount for all)\nrectangle\n!"]),
    ],
    "wild/release_decimal.srd": [
        (["--syntax"], {"contains": ["release 12.5;"]}),
    ],
    "wild/commented_keywords.srd": [
        (["--describe", "DataWindow.Objects", "--data"], ["DataWindow.Objects = note_t\tnote", "a // b", "c//d"]),
    ],
    "wild/binary_section.srd": [
        (["--describe", "ole_logo.Type", "--rowcount"], ["ole_logo.Type = ole", "RowCount = 2"]),
    ],
    "wild/crosstab_indexed.srd": [
        (["--describe", "DataWindow.Crosstab.crosstabdata(2)", "--describe", "DataWindow.Crosstab.Columns"],
         ["DataWindow.Crosstab.crosstabdata(2) = count(amount for crosstab)",
          "DataWindow.Crosstab.Columns = quarter"]),
    ],
    "wild/data_forms.srd": [
        # Fractions of a second after a colon; null items.
        (["--data"], ["1\t08:30:00\t2004-03-15 08:29:58.250000\t7.50\t2",
                      "2\t14:00:00.500000\t2004-03-15 13:59:59\t\t1",
                      "3\t22:15:30\t2004-03-16 06:00:00\t8.25\t"]),
    ],
}

# Answers read off the sources in examples/, which newcomers convert first.
# "{lib}" stands for the examples folder.
EXAMPLES = {
    "invoice_aging_report.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Bands",
          "--evaluate", "balance", "--rows", "2,5,24", "--evaluate", "days_over", "--rows", "2,5,17",
          "--evaluate", "c_customer_balance", "--rows", "4", "--evaluate", "c_rep_balance", "--rows", "1,9,17",
          "--evaluate", "c_rep_caption", "--rows", "9", "--evaluate", "c_grand_balance"],
         ["DataWindow.Processing = 0", "RowCount = 24",
          "DataWindow.Bands = header\tsummary\tfooter\theader.1\theader.2\tdetail\ttrailer.2\ttrailer.1",
          # Part paid, a credit note, nothing paid yet.
          "Evaluate('balance', 2) = 1315.5", "Evaluate('balance', 5) = -350", "Evaluate('balance', 24) = 284.99",
          # Days past the due date as at 30 June; nothing for a credit.
          "Evaluate('days_over', 2) = 49", "Evaluate('days_over', 5) = 0", "Evaluate('days_over', 17) = 84",
          "Evaluate('c_customer_balance', 4) = 5110.8",
          "Evaluate('c_rep_balance', 1) = 7823.65", "Evaluate('c_rep_balance', 9) = 17570.25",
          "Evaluate('c_rep_balance', 17) = 10005.44",
          "Evaluate('c_rep_caption', 9) = Total for Daniel Osei:",
          "Evaluate('c_grand_balance', 1) = 35399.34"]),
    ],
    "fleet_vehicles_grid.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Table.Arguments",
          "--evaluate", "lookupdisplay(fuel)", "--rows", "1,5,8,11", "--evaluate", "lookupdisplay(depot_id)",
          "--rows", "2,16", "--describe", "in_service.checkbox.on", "--evaluate", "c_vehicles",
          "--evaluate", "c_fuel_total"],
         ["DataWindow.Processing = 1", "RowCount = 18", "DataWindow.Table.Arguments = (adt_month_start,datetime)",
          "Evaluate('lookupdisplay(fuel)', 1) = Diesel", "Evaluate('lookupdisplay(fuel)', 5) = Electric",
          "Evaluate('lookupdisplay(fuel)', 8) = Hybrid", "Evaluate('lookupdisplay(fuel)', 11) = Petrol",
          # A null depot shows nothing.
          "Evaluate('lookupdisplay(depot_id)', 2) = North Yard", "Evaluate('lookupdisplay(depot_id)', 16) = ",
          "in_service.checkbox.on = Y", "Evaluate('c_vehicles', 1) = 18 (15 in service)",
          "Evaluate('c_fuel_total', 1) = 4044.35"]),
    ],
    "member_card.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "plan.radiobuttons.columns",
          "--evaluate", "full_name", "--rows", "10", "--evaluate", "lookupdisplay(plan)", "--rows", "2,3,4",
          "--evaluate", "c_age", "--rows", "1,3", "--evaluate", "isnull(locker_no)", "--rows", "3,5",
          "--describe", "newsletter.checkbox.text", "--evaluate", "c_card_of", "--rows", "12"],
         ["DataWindow.Processing = 0", "RowCount = 12", "plan.radiobuttons.columns = 4",
          "Evaluate('full_name', 10) = Liam O'Connell", "Evaluate('lookupdisplay(plan)', 2) = Family",
          "Evaluate('lookupdisplay(plan)', 3) = Junior", "Evaluate('lookupdisplay(plan)', 4) = Senior",
          "Evaluate('c_age', 1) = (39 yrs)", "Evaluate('c_age', 3) = (15 yrs)",
          "Evaluate('isnull(locker_no)', 3) = true", "Evaluate('isnull(locker_no)', 5) = false",
          "newsletter.checkbox.text = Sends newsletter", "Evaluate('c_card_of', 12) = Card 12 of 12"]),
    ],
    "conference_badges.srd": [
        (["--describe", "DataWindow.rows_per_detail", "--rowcount", "--describe", "last_name_2.row_in_detail",
          "--describe", "fee_2.Format", "--evaluate", "trim(first_name) + ' ' + trim(last_name)", "--rows", "21",
          "--evaluate", "isnull(organisation)", "--rows", "13", "--evaluate", "c_badge_count"],
         ["DataWindow.rows_per_detail = 2", "RowCount = 21", "last_name_2.row_in_detail = 2",
          "fee_2.Format = $#,##0.00;[RED]($#,##0.00);'comp';'-'",
          "Evaluate(\"trim(first_name) + ' ' + trim(last_name)\", 21) = Uma Krishnan",
          "Evaluate('isnull(organisation)', 13) = true",
          # Two refunds and two volunteers without a fee.
          "Evaluate('c_badge_count', 1) = Badges: 21   Fees received: $4,260.00"]),
    ],
    "energy_crosstab.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Crosstab.Columns",
          "--describe", "DataWindow.Crosstab.Values", "--describe", "net_kwh_t.Text",
          "--evaluate", "grand_sum_net_kwh", "--rows", "1,7,13,19", "--evaluate", "net_kwh_total"],
         ["DataWindow.Processing = 4", "RowCount = 27", "DataWindow.Crosstab.Columns = month",
          "DataWindow.Crosstab.Values = sum(net_kwh for crosstab)", "net_kwh_t.Text = @month",
          # Each site's six months, second meters included; the solar farm exports.
          "Evaluate('grand_sum_net_kwh', 1) = 70021", "Evaluate('grand_sum_net_kwh', 7) = 97770.5",
          "Evaluate('grand_sum_net_kwh', 13) = -84801.5", "Evaluate('grand_sum_net_kwh', 19) = 47862.75",
          "Evaluate('net_kwh_total', 1) = 130852.75"]),
    ],
    "project_tasks_tree.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "phase.Band",
          "--describe", "c_project_actual.Band", "--evaluate", "c_project_estimate", "--rows", "1",
          "--evaluate", "c_project_actual", "--rows", "1,9,15", "--evaluate", "c_phase_tasks", "--rows", "1,3",
          "--evaluate", "c_total_actual"],
         ["DataWindow.Processing = 8", "RowCount = 19", "phase.Band = tree.level.2",
          "c_project_actual.Band = tree.level.1", "Evaluate('c_project_estimate', 1) = 433",
          "Evaluate('c_project_actual', 1) = 167.75", "Evaluate('c_project_actual', 9) = 297.25",
          "Evaluate('c_project_actual', 15) = 399.5", "Evaluate('c_phase_tasks', 1) = 2 tasks",
          "Evaluate('c_phase_tasks', 3) = 3 tasks", "Evaluate('c_total_actual', 1) = 864.5"]),
    ],
    "website_visits_graph.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Objects",
          "--describe", "gr_visits.GraphType", "--describe", "gr_visits.Category", "--describe", "gr_visits.Series",
          "--describe", "gr_visits.Values", "--evaluate", "sum(sessions for all)",
          "--evaluate", "isnull(sessions)", "--rows", "15"],
         ["DataWindow.Processing = 3", "RowCount = 15", "DataWindow.Objects = gr_visits", "gr_visits.GraphType = 2",
          "gr_visits.Category = channel", "gr_visits.Series = quarter", "gr_visits.Values = sum(sessions for graph)",
          "Evaluate('sum(sessions for all)', 1) = 339280", "Evaluate('isnull(sessions)', 15) = true"]),
    ],
    "branch_review.srd": [
        (["--describe", "DataWindow.Processing", "--describe", "DataWindow.Nested", "--rowcount",
          "--describe", "dw_expenses.DataObject"],
         ["DataWindow.Processing = 5", "DataWindow.Nested = yes", "RowCount = 1",
          "dw_expenses.DataObject = branch_expenses"]),
        # Its three children are examples too.
        (["--lib", "{lib}"],
         {"contains": ["child branch_staff_grid: 10 rows", "child branch_expenses: 13 rows",
                       "child website_visits_graph: 15 rows"]}),
    ],
    "branch_staff_grid.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Table.Arguments",
          "--evaluate", "full_name", "--rows", "7", "--evaluate", "lookupdisplay(contract)", "--rows", "3,6",
          "--evaluate", "c_payroll"],
         ["DataWindow.Processing = 1", "RowCount = 10", "DataWindow.Table.Arguments = (as_branch,string)",
          # An ANSI export: the accent comes through in code page 1252.
          "Evaluate('full_name', 7) = H\u00e9l\u00e8ne Dubois",
          "Evaluate('lookupdisplay(contract)', 3) = Part time", "Evaluate('lookupdisplay(contract)', 6) = Contractor",
          "Evaluate('c_payroll', 1) = 409450"]),
    ],
    "branch_expenses.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--describe", "DataWindow.Table.Arguments",
          "--evaluate", "c_variance", "--rows", "2,7,10,13", "--evaluate", "c_budget", "--evaluate", "c_actual"],
         ["DataWindow.Processing = 0", "RowCount = 13",
          "DataWindow.Table.Arguments = (as_branch,string),(al_year,number)",
          # Over budget, nothing spent, a credit note, no budget.
          "Evaluate('c_variance', 2) = -1640.35", "Evaluate('c_variance', 7) = 2500",
          "Evaluate('c_variance', 10) = 1450", "Evaluate('c_variance', 13) = -750",
          "Evaluate('c_budget', 1) = 112600", "Evaluate('c_actual', 1) = 108586.55"]),
    ],
}

# Answers in the code pages of the sources' text (CODE_PAGES): arguments
# and answers carry their characters.
EXPECTED.update({
    "jp_staff_grid.srd": [
        (["--describe", "DataWindow.Processing", "--rowcount", "--evaluate", 'emp_name + "様"', "--rows", "2",
          "--evaluate", "kana", "--rows", "3", "--describe", "kana.font.face", "--evaluate", "sum(salary for all)"],
         ["DataWindow.Processing = 1", "RowCount = 3", "Evaluate('emp_name + \"様\"', 2) = 佐藤 小梅様",
          "Evaluate('kana', 3) = ｽｽﾞｷ ｲﾁﾛｳ", "kana.font.face = ＭＳ ゴシック",
          "Evaluate('sum(salary for all)', 1) = 1060500"]),
    ],
    "kr_customer_card.srd": [
        (["--evaluate", 'cust_name + " 님"', "--rows", "all", "--describe", "grade.font.face",
          "--modify", "grade.font.face='굴림'", "--describe", "grade.font.face"],
         ["Evaluate('cust_name + \" 님\"', 1) = 김민준 님", "Evaluate('cust_name + \" 님\"', 2) = 이서연 님",
          "grade.font.face = 바탕", "Modify(grade.font.face='굴림') =", "grade.font.face = 굴림"]),
    ],
    "tw_region_sales.srd": [
        (["--evaluate", "manager", "--rows", "1,2,4", "--evaluate", 'store + "～"', "--rows", "1",
          "--evaluate", "sum(amount for all)"],
         ["Evaluate('manager', 1) = 許志明", "Evaluate('manager', 2) = 林佳品", "Evaluate('manager', 4) = 黃蓋",
          "Evaluate('store + \"～\"', 1) = 功學店～", "Evaluate('sum(amount for all)', 1) = 6400000"]),
    ],
})

# The library's working stores: grids without rows.
WORKING_STORE = [(["--describe", "DataWindow.Processing", "--rowcount", "--data"],
                  ["DataWindow.Processing = 1", "RowCount = 0"])]


def check_source(tool, fixtures, name, table):
    source = os.path.join(fixtures, name)
    path = windows_path(source)
    lib = windows_path(fixtures)

    # Everything but the regenerated syntax in one start: a run for each
    # command line, each run a fresh load of the source.
    if table is EXAMPLES:
        check(name in EXAMPLES, f"{name}: an example without answers of its own in EXAMPLES")
    cases = WORKING_STORE if name.startswith("working_stores") else table.get(name, [])
    runs = [
        ([path, "--lib", lib, "--summary"], f"{name}: summary"),
        ([path, "--describe", "DataWindow.Processing", "--describe", "DataWindow.Units",
          "--describe", "DataWindow.Bands", "--describe", "DataWindow.Objects", "--rowcount",
          "--evaluate", "1", "--rows", "all", "--describe", "DataWindow.Syntax.Data"], f"{name}: describe"),
        ([path, "--data"], f"{name}: data"),
        ([path, "--syntax"], f"{name}: syntax"),
    ]
    for args, _ in cases:
        args = [a.replace("{lib}", lib) for a in args]
        runs.append(([path] + args, f"{name} {' '.join(args)}"))
    outputs = ["".join(answers) for answers in tool.answers(runs, f"{name}: one start")]

    # The summary against the Describe answers it stands for.
    summary = lines(outputs[0])
    facts = outputs[1]
    answers = dict(line.split(" = ", 1) for line in lines(facts)[:5])
    objects = [o for o in answers.get("DataWindow.Objects", "").split("\t") if o]
    head = [
        f"file        {path}",
        f"processing  {answers.get('DataWindow.Processing')}",
        f"units       {answers.get('DataWindow.Units')}",
        "bands       " + ", ".join(answers.get("DataWindow.Bands", "").split("\t")),
        f"rows        {answers.get('RowCount')}",
        f"objects     {len(objects)}",
    ]
    expect(summary[:6], head, f"{name}: summary head")
    expect([line.split()[0] for line in summary[6:]], objects, f"{name}: summary objects")
    rows = int(answers.get("RowCount", "-1"))
    check(rows >= 0, f"{name}: RowCount {answers.get('RowCount')!r}")

    # --rows all answers at each row, in order; the data clause comes after.
    every = lines(facts)[5:5 + rows]
    expect(every, [f"Evaluate('1', {row}) = 1" for row in range(1, rows + 1)], f"{name}: evaluate all")
    marker = "\r\nDataWindow.Syntax.Data = "
    check(marker in facts, f"{name}: no data clause")
    clause = facts[facts.find(marker) + len(marker):]

    # The data: a line per row (items may hold line breaks of their own).
    data = outputs[2]
    check(len(lines(data)) >= rows and (rows > 0) == (data != ""), f"{name}: {rows} rows, data {data!r}")

    # The regenerated syntax with its data clause compiles to itself.
    syntax = outputs[3]
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, "regenerated.srd")
        with open(copy, "wb") as f:
            f.write((syntax + clause).encode(tool.encoding, "replace"))
        again = tool.answer([windows_path(copy), "--data", "--syntax"], f"{name}: regenerated")
        expect(again, data + syntax, f"{name}: regenerated data and syntax")

    for (_, wanted), (_, what), output in zip(cases, runs[4:], outputs[4:]):
        got = lines(output)
        if isinstance(wanted, dict):
            for line in wanted["contains"]:
                check(any(line in g for g in got), f"{what}: no line with {line!r} in {got!r}")
        else:
            expect(got, wanted, what)


def check_requests(tool, fixtures):
    """Requests print in order; a Modify changes what later requests see,
    within its run only."""
    path = windows_path(os.path.join(fixtures, "order_tabular.srd"))
    lib = windows_path(fixtures)
    one_run = [path, "--describe", "DataWindow.Color", "--modify", "DataWindow.Color=255",
               "--describe", "DataWindow.Color", "--modify", "nothere.x=1",
               "--modify", "DataWindow.Color=1 nothere.x=2", "--describe", "DataWindow.Color",
               "--evaluate", "quantity * 2", "--rows", "all", "--evaluate", "order_id",
               "--evaluate", "customer", "--rows", "0,6,2", "--rowcount"]
    # Runs of one start: nothing of one (a Modify, the library path) reaches
    # the next; --summary prints what a run without requests prints.
    runs = [
        ([path, "--lib", lib, "--modify", "DataWindow.Color=255", "--describe", "DataWindow.Color", "--summary"],
         "runs: modified"),
        ([path, "--lib", lib], "runs: summary"),
        ([path, "--describe", "DataWindow.Color"], "runs: afresh"),
        ([path], "runs: no library path"),
    ]
    got, answered = side_by_side(lambda start: start(), [
        lambda: lines(tool.answer(one_run, "requests")),
        lambda: tool.answers(runs, "runs"),
    ])
    expect(answered[0][:2], ["Modify(DataWindow.Color=255) =\r\n", "DataWindow.Color = 255\r\n"], "runs: modified")
    expect(answered[0][2:], answered[1], "runs: --summary against the summary")
    check(any("child d_region_list: 4 rows" in line for line in lines("".join(answered[1]))),
          f"runs: summary {answered[1]!r}")
    expect(answered[2], ["DataWindow.Color = 16777215\r\n"], "runs: afresh")
    check(any("child d_region_list: no d_region_list.srd in the library path" in line
              for line in lines("".join(answered[3]))), f"runs: no library path {answered[3]!r}")
    expect(got, [
        "DataWindow.Color = 16777215",
        "Modify(DataWindow.Color=255) =",
        "DataWindow.Color = 255",
        "Modify(nothere.x=1) = unknown object \"nothere\"",
        # All or nothing: the colour stays.
        "Modify(DataWindow.Color=1 nothere.x=2) = unknown object \"nothere\"",
        "DataWindow.Color = 255",
        "Evaluate('quantity * 2', 1) = 24",
        "Evaluate('quantity * 2', 2) = 48",
        "Evaluate('quantity * 2', 3) = -6",
        "Evaluate('quantity * 2', 4) = 200",
        "Evaluate('quantity * 2', 5) = 12",
        # Without --rows: row 1.
        "Evaluate('order_id', 1) = 2001",
        "Evaluate('customer', 0) = !",
        "Evaluate('customer', 6) = !",
        "Evaluate('customer', 2) = AMF Corp.",
        "RowCount = 5",
    ], "requests")


def check_usage(tool, fixtures):
    path = windows_path(os.path.join(fixtures, "employee_grid.srd"))
    cases = [
        ([], "no source file"),
        (["--help"], None),
        (["-h"], None),
        ([path, "--rowcount", "--help"], None),
        ([path, "--rows", "1"], "--rows must follow an --evaluate"),
        ([path, "--evaluate", "emp_id", "--rows", "1,x"], "--rows takes \"all\" or row numbers"),
        ([path, "--evaluate", "emp_id", "--rows", "-1"], "--rows takes \"all\" or row numbers"),
        ([path, "--evaluate", "emp_id", "--rows"], "--rows takes \"all\" or row numbers"),
        ([path, "--evaluate", "emp_id", "--rows", "1", "--rows", "2"], "--rows must follow an --evaluate"),
        ([path, "--describe"], "--describe needs a value"),
        (["--lib"], "--lib needs a value"),
        ([path, "--bogus"], "unknown option --bogus"),
        ([path, path], "one source file only"),
        ([path, "--argument", "no_equals"], "--argument takes <name>=<value>"),
        ([path, "--argument"], "--argument takes <name>=<value>"),
        ([path, "--codepage", "65001"], "--codepage takes 874, 932"),
        ([path, "--codepage"], "--codepage takes 874, 932"),
        ([path, "--rowcount", "--then"], "no source file after --then"),
    ]
    # And a code page other than the one the program runs under (1252 here).
    other_code_page = [path, "--codepage", "932", "--rowcount"]
    results = side_by_side(tool.run, [args for args, _ in cases] + [other_code_page])
    for (args, message), (rc, out, err) in zip(cases, results):
        what = f"usage {args!r}"
        expect(rc, 2, f"{what}: exit status")
        expect(out, "", f"{what}: stdout")
        check("usage: pbrt-describe <file.srd>" in err, f"{what}: no usage on stderr: {err!r}")
        if message is None:
            check(err.startswith("usage:"), f"{what}: stderr {err!r}")
        else:
            check(err.startswith(f"pbrt-describe: {message}"), f"{what}: stderr {err!r}")
    rc, out, err = results[-1]
    expect((rc, out), (2, ""), "--codepage 932 under 1252: exit status and stdout")
    check(err.startswith("pbrt-describe: --codepage 932: ") and "1252" in err, f"--codepage 932 under 1252: {err!r}")


def check_code_pages(tool, fixtures):
    """--which-codepage, asked under code page 1252: the code page each
    source's text needs, and nothing else."""
    cases = [
        # Fonts that name a script decide, in each encoding.
        ("jp_staff_grid.srd", 932), ("kr_customer_card.srd", 949), ("tw_region_sales.srd", 950),
        ("cn_branch_sales.srd", 936),
        # One object's Chinese font among Western ones.
        ("customer_freeform.srd", 936),
        # Fonts that name no script: the characters decide.
        ("jp_product_card.srd", 932), ("cn_stock_grid.srd", 936), ("kr_visit_log.srd", 949),
        # Nothing beyond ASCII, in Unicode and in ANSI.
        ("employee_grid.srd", 1252), ("order_tabular.srd", 1252),
    ]
    # Every source in one start, a run each; the missing file beside it.
    runs = [([windows_path(os.path.join(fixtures, name)), "--which-codepage", "--rowcount"],
             f"--which-codepage {name}") for name, _ in cases]
    missing = windows_path(os.path.join(fixtures, "missing.srd"))
    answered, (rc, out, err) = side_by_side(lambda start: start(), [
        lambda: tool.answers(runs, "--which-codepage"),
        lambda: tool.run([missing, "--which-codepage"]),
    ])
    for (name, code_page), answers in zip(cases, answered):
        expect("".join(answers), f"{code_page}\r\n", f"--which-codepage {name}")
    expect((rc, out), (1, ""), "--which-codepage of a missing file: exit status and stdout")
    check(err.startswith("pbrt-describe: ") and "cannot open" in err, f"--which-codepage of a missing file: {err!r}")


def check_broken(tool, fixtures):
    """A file that cannot be read or compiled: exit 1, its name and why."""
    compile_error = re.compile(r"line \d+, position \d+: \S")
    cases = [
        ("unclosed.srd", b"release 8;\r\ndatawindow(units=0 )\r\nheader(height=10 \r\n", "does not compile: ",
         compile_error),
        ("empty.srd", b"", "does not compile: ", compile_error),
        ("bad_utf8.srd", b"\xef\xbb\xbfrelease 8;\r\n\xff\xfe\xc3", "not valid UTF-8", None),
        ("odd_utf16.srd", b"\xff\xfer\x00e\x00l", "odd number of bytes", None),
        ("missing.srd", None, "cannot open", None),
    ]
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, content, _, _ in cases:
            source = os.path.join(folder, name)
            if content is not None:
                with open(source, "wb") as f:
                    f.write(content)
            paths.append(windows_path(source))
        results = side_by_side(tool.run, [[path, "--rowcount"] for path in paths])
        for (name, _, message, pattern), path, (rc, out, err) in zip(cases, paths, results):
            what = f"broken {name}"
            expect(rc, 1, f"{what}: exit status")
            expect(out, "", f"{what}: stdout")
            check(err.startswith("pbrt-describe: ") and path in err and message in err, f"{what}: stderr {err!r}")
            check(pattern is None or pattern.search(err), f"{what}: no compiler position in {err!r}")


def main():
    case = sys.argv[1]
    if case in ("fixture", "example"):
        name, exe, fixtures, emulator = sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
    else:
        name, exe, fixtures, emulator = None, sys.argv[2], sys.argv[3], sys.argv[4:]
    tool = Tool(exe, emulator, CODE_PAGES.get(name))
    if case in ("fixture", "example"):
        check_source(tool, fixtures, name, EXPECTED if case == "fixture" else EXAMPLES)
    elif case == "requests":
        check_requests(tool, fixtures)
    elif case == "usage":
        check_usage(tool, fixtures)
    elif case == "broken":
        check_broken(tool, fixtures)
    elif case == "codepages":
        check_code_pages(tool, fixtures)
    else:
        sys.exit(f"unknown case {case}")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
