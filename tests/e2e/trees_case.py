"""Tree views in one workbook: examples/project_tasks_tree.srd (projects,
phases and tasks, hour totals per project, the phase's task count and mean
completion) and tests/fixtures/dept_tree.srd (departments, cities with their
head count, employees with a shift time). Each level opens where its key
changes, a change of an outer level opening the inner ones again; the rows
nest to the right as on the page, each level a column further in.

A level's second field that starts inside a detail column (the phase's task
count, the city's head count) gets a cell of its own beside its first
field's merge, where every reader shows it: openpyxl, xlrd and LibreOffice."""
import datetime
import shutil
import tempfile

from covered_cells import covered_cells, read_csv
from libreoffice_conversion import convert as libreoffice_convert

NAME = "trees"
SOURCES = ["../examples/project_tasks_tree.srd", "fixtures/dept_tree.srd"]

# project, phase, task, owner, estimate, actual, due, done %.
TASKS = [
    ("Harbour Bridge Lighting", "1 Survey", "Structural survey of mounts", "R. Okafor", 40, 46.5, "2024-03-15", 100),
    ("Harbour Bridge Lighting", "1 Survey", "Power supply audit", "L. Brandt", 16, 12, "2024-03-22", 100),
    ("Harbour Bridge Lighting", "2 Design", "Fixture layout drawings", "S. Moreau", 60, 71.25, "2024-04-30", 100),
    ("Harbour Bridge Lighting", "2 Design", "Control system design", "L. Brandt", 45, 38, "2024-05-10", 90),
    ("Harbour Bridge Lighting", "2 Design", "Heritage board approval", "S. Moreau", 8, None, "2024-06-28", 0),
    ("Harbour Bridge Lighting", "3 Install", "Cable trays, north span", "Crew A", 120, None, "2024-08-16", 0),
    ("Harbour Bridge Lighting", "3 Install", "Cable trays, south span", "Crew B", 120, None, "2024-08-30", 0),
    ("Harbour Bridge Lighting", "3 Install", "Commissioning", "L. Brandt", 24, None, None, 0),
    ("Library Self-Checkout", "1 Pilot", "Kiosk hardware order", "J. Amadi", 6, 5.5, "2024-02-09", 100),
    ("Library Self-Checkout", "1 Pilot", "RFID tagging, branch 1", "Volunteers", 80, 96, "2024-03-29", 100),
    ("Library Self-Checkout", "1 Pilot", "Staff training", "J. Amadi", 12, 14, "2024-04-05", 100),
    ("Library Self-Checkout", "2 Rollout", "RFID tagging, branches 2-5", "Volunteers", 320, 140.75, "2024-09-27", 45),
    ("Library Self-Checkout", "2 Rollout", "Payment gateway link", "D. Novak", 30, 41, "2024-06-14", 80),
    ("Library Self-Checkout", "2 Rollout", "Accessibility review", "K. Tanaka", 10, None, "2024-07-12", 0),
    ("Stormwater Upgrade", "1 Study", "Catchment modelling", "P. Ferreira", 90, 84, "2024-01-31", 100),
    ("Stormwater Upgrade", "1 Study", "Community consultation", "M. Dube", 36, 52.5, "2024-03-08", 100),
    ("Stormwater Upgrade", "2 Works", "Culvert replacement, Elm St", "Contractor", 400, 265, "2024-07-31", 60),
    ("Stormwater Upgrade", "2 Works", "Swale planting", "Parks team", 60, None, "2024-10-18", 0),
    ("Stormwater Upgrade", "2 Works", "Budget variance report", "M. Dube", 4, -2, "2024-06-30", 100),
]

# department, city, employee, shift start.
EMPLOYEES = [
    ("Finance", "Atlanta", "Julie Jordan", (8, 30)), ("Finance", "Atlanta", "Mary Anne Shea", (9, 0)),
    ("Finance", "Boston", "Jo Ann Davidson", (8, 0)), ("R & D", "Boston", "Fran Whitney", (7, 45)),
    ("R & D", "Waltham", "Matthew Cobb", None), ("Sales", "Bedford", "Philip Chin", (10, 0)),
]


def present(values):
    return [value for value in values if value is not None]


def total(values):
    return sum(present(values))


def project_rows():
    rows = [["Project Tasks"], ["Task", "Owner", "Est. h", "Actual h", "Due", "Done"]]
    project = phase = None
    for task in TASKS:
        if task[0] != project:
            mine = [t for t in TASKS if t[0] == task[0]]
            rows.append([task[0], total(t[4] for t in mine), total(t[5] for t in mine)])
        if task[0] != project or task[1] != phase:
            mine = [t for t in TASKS if t[:2] == task[:2]]
            rows.append([task[1], f"{len(mine)} tasks", sum(t[7] for t in mine) / len(mine) / 100])
        project, phase = task[0], task[1]
        due = datetime.datetime.strptime(task[6], "%Y-%m-%d") if task[6] else None
        rows.append(present([task[2], task[3], task[4], task[5], due, task[7]]))
    # The label starts where the projects do: the column's edge.
    rows.append(["All projects", total(t[4] for t in TASKS), total(t[5] for t in TASKS)])
    return rows


def department_rows():
    rows = [["Employees"]]
    department = city = None
    for name, town, employee, shift in EMPLOYEES:
        if name != department:
            rows.append([name])
        if name != department or town != city:
            rows.append([town, f"({sum(1 for e in EMPLOYEES if e[:2] == (name, town))})"])
        department, city = name, town
        rows.append(present([employee, shift_at(*shift) if shift else None]))
    return rows


def expected_rows():
    return [project_rows(), department_rows()]


def time_of(value):
    """A time cell as the readers give it: openpyxl a time, xlrd a date
    serial read as 1899-12-31 or as a bare time."""
    if isinstance(value, datetime.datetime):
        return value.time()
    return value


def shift_at(hour, minute):
    def same_time(value):
        return time_of(value) == datetime.time(hour, minute)
    same_time.__name__ = f"{hour:02}:{minute:02}"
    return same_time


def column_of(sheet, label):
    cell = sheet.find(label)
    return cell.column if cell is not None else None


def next_value_right(sheet, cell):
    """The first cell right of `cell` in its row that holds a value."""
    right = [key for key in sorted(sheet.cells) if key[0] == cell.row and key[1] > cell.column
             and sheet.cells[key].value is not None]
    return sheet.cells[right[0]] if right else None


def check(sheets, suffix):
    problems = []
    projects, departments = sheets
    # Each level sits one column further right: project, phase, then task.
    project = projects.find("Harbour Bridge Lighting")
    phase = projects.find("1 Survey")
    task = projects.find("Structural survey of mounts")
    if None in (project, phase, task) or not (project.column < phase.column < task.column):
        problems.append(f"the levels do not nest: {project}, {phase}, {task}")
    elif not project.bold or not phase.bold or not phase.italic or task.bold:
        problems.append("the levels' fonts are not the source's (project bold, phase bold italic, task plain)")
    # Totals and completions stand under their column titles.
    estimate, due_at, done_at = column_of(projects, "Est. h"), column_of(projects, "Due"), column_of(projects, "Done")
    if project is not None:
        hours = projects.cells.get((project.row, estimate))
        if hours is None or hours.value != 433 or hours.number_format != "#,##0.0":
            problems.append(f"the project's estimate total is {hours and (hours.value, hours.number_format)}")
    if phase is not None:
        done = projects.cells.get((phase.row, done_at))
        if done is None or done.value != 1 or done.number_format != "0%":
            problems.append(f"the phase's completion is {done and (done.value, done.number_format)}")
        # The task count in a cell of its own, beside the phase's merge.
        count = next_value_right(projects, phase)
        if count is None or count.value != "2 tasks" or count.italic:
            problems.append(f"the phase's task count beside it is {count}")
    if task is not None:
        due = projects.cells.get((task.row, due_at))
        if due is None or not due.is_date or due.number_format != "dd/mm/yyyy" or due.align != "center":
            problems.append(f"the due date is not a centred dd/mm/yyyy date: {due and due.number_format}")
        done = projects.cells.get((task.row, done_at))
        if done is None or done.value != 100 or done.number_format != '0"%"':
            problems.append(f"the task's completion is {done and (done.value, done.number_format)}")
    labels = projects.find("Task")
    if labels is None or projects.frozen_rows != labels.row + 1:
        problems.append(f"frozen rows {projects.frozen_rows}")
    # Shift times are times with the source's format.
    julie = departments.find("Julie Jordan")
    shift = next_value_right(departments, julie) if julie else None
    if shift is None or time_of(shift.value) != datetime.time(8, 30) or shift.number_format != "hh:mm":
        problems.append(f"the shift start is {shift and (shift.value, shift.number_format)}")
    # Boston opens twice: once under each department.
    bostons = [cell for cell in departments.cells.values() if cell.value == "Boston"]
    if len(bostons) != 2:
        problems.append(f"Boston opens {len(bostons)} times")
    return problems


def check_package(path, sheets, suffix, fixtures):
    """LibreOffice shows every phase's task count, each in a cell that no
    merge covers (its CSV export holds the first sheet: the projects)."""
    folder = tempfile.mkdtemp(prefix="trees-csv-")
    try:
        converted = libreoffice_convert(path, folder, "csv")
        if converted.problem:
            return [converted.problem]
        rows = read_csv(converted.output)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    covered = covered_cells(sheets[0].merged)
    shown = [(r, c, text) for r, row in enumerate(rows) for c, text in enumerate(row) if text.endswith(" tasks")]
    problems = [f"LibreOffice shows {text!r} in a cell that a merge covers" for r, c, text in shown
                if (r, c) in covered]
    counts = [text for _, _, text in shown]
    wanted = [row[1] for row in project_rows() if len(row) > 1 and str(row[1]).endswith(" tasks")]
    if counts != wanted:
        problems.append(f"LibreOffice shows the task counts {counts}, expected {wanted}")
    return problems
