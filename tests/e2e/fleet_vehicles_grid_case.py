"""examples/fleet_vehicles_grid.srd: a grid with code tables (fuel,
depot), an in-service check box without text, multi-line column labels,
a row colour expression and summary computations. This case runs under
code page 1252, which has no "√": the check box shows one all the same."""
import datetime

NAME = "fleet_vehicles_grid"
SOURCES = ["../examples/fleet_vehicles_grid.srd"]
# Its one Chinese face (font.charset 134) would choose code page 936: the
# case reads the example as a Western Windows shows it.
OPTIONS = ["--codepage", "1252"]

TICK = " \u221a "
FUEL = {"D": "Diesel", "P": "Petrol", "E": "Electric", "H": "Hybrid"}
DEPOT = {1: "North Yard", 2: "Harbour Road", 3: "Airport Park"}

# The data block, as written in the source.
ROWS = [
    ("V-101", "KX19 RTD", "Ford Transit Custom", "D", 1, 148220, "2024-02-14", "2024-08-14 08:00", "Y", 612.40),
    ("V-102", "KX19 RTF", "Ford Transit Custom", "D", 1, 201455, "2024-01-30", "2024-07-30 08:00", "Y", 688.15),
    ("V-103", "LM20 HPA", "Renault Master", "D", 2, 96310, "2024-03-22", "2024-09-22 08:00", "Y", 540.00),
    ("V-104", "LM20 HPC", "Renault Master", "D", 2, 102877, None, None, "N", 0.00),
    ("V-105", "OE21 ZRB", "Nissan e-NV200", "E", 1, 41200, "2024-04-03", "2025-04-03 08:00", "Y", 118.70),
    ("V-106", "OE21 ZRC", "Nissan e-NV200", "E", 3, 38950, "2024-04-03", "2025-04-03 08:00", "Y", 104.25),
    ("V-107", "PN22 WQA", "Toyota Proace", "D", 3, 67530, "2024-02-28", "2024-08-28 08:00", "Y", 455.90),
    ("V-108", "PN22 WQE", "Toyota Corolla Touring", "H", 3, 52018, "2024-05-09", "2024-11-09 08:00", "Y", 212.35),
    ("V-109", "RB22 KLM", "Toyota Corolla Touring", "H", 1, 49870, "2024-05-09", "2024-11-09 08:00", "Y", -36.50),
    ("V-110", "SD23 FVX", "Volkswagen ID. Buzz Cargo", "E", 2, 18445, "2024-06-01", "2025-06-01 08:00", "Y", 96.10),
    ("V-111", "SD23 FVY", "Volkswagen Caddy", "P", 2, 27309, "2024-03-15", "2024-09-15 08:00", "Y", 301.80),
    ("V-112", "TA23 NNE", "Volkswagen Caddy", "P", 1, 25990, "2024-03-15", "2024-09-15 08:00", "N", -120.00),
    ("V-113", "TA23 NNG", "Mercedes Sprinter 317", "D", 3, 88102, "2024-01-12", "2024-07-12 08:00", "Y", 720.45),
    ("V-114", "VU24 BDO", "Mercedes eSprinter", "E", 3, 6120, None, "2025-02-01 08:00", "Y", None),
    ("V-115", "VU24 BDP", "Kia Niro", "H", 2, 11876, "2024-05-30", "2024-11-30 08:00", "Y", 148.60),
    ("V-116", "WF24 CTU", "Skoda Octavia Estate", "P", None, 3050, None, None, "Y", 87.20),
    ("V-117", "WF24 CTV", "Skoda Octavia Estate", "D", 1, 2980, None, None, "Y", 79.95),
    ("V-118", "XC12 ALB", "Ford Ranger", "D", 2, 243610, "2023-11-20", "2024-05-20 08:00", "N", 35.00),
]


def when(text):
    if text is None:
        return None
    return datetime.datetime.strptime(text, "%Y-%m-%d %H:%M" if " " in text else "%Y-%m-%d")


def today_line(value):
    today = datetime.date.today()
    return value in [f"Register as of {day.strftime('%d/%m/%Y')}" for day in (today, today - datetime.timedelta(1))]


def expected_rows():
    rows = [["Unit", "Plate", "Make and model", "Fuel", "Depot", "Odometer\n(km)", "Last\nservice",
             "Next service\ndue", "In\nservice", "Fuel cost\nthis month"]]
    for unit, plate, model, fuel, depot, odometer, last, due, service, cost in ROWS:
        row = [unit, plate, model, FUEL[fuel], DEPOT.get(depot), odometer, when(last), when(due),
               TICK if service == "Y" else None, cost]
        rows.append([value for value in row if value is not None])
    in_service = sum(1 for row in ROWS if row[8] == "Y")
    odometers = [row[5] for row in ROWS]
    costs = [row[9] for row in ROWS if row[9] is not None]
    rows.append(["Vehicles:", f"{len(ROWS)} ({in_service} in service)", sum(odometers) / len(odometers),
                 round(sum(costs), 2)])
    rows.append([today_line])
    return [rows]


def normalise(value):
    # A line break in a label is CR LF; the .xlsx reader shows the CR as
    # its escape.
    if isinstance(value, str):
        return value.replace("_x000D_", "").replace("\r", "")
    return value


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    for cell in sheet.cells.values():
        cell.value = normalise(cell.value)
    # The column labels are the title row, repeated and frozen.
    labels = sheet.find("Unit")
    if labels is None or labels.row != 0 or sheet.frozen_rows != 1:
        problems.append(f"the labels are not one frozen title row: {labels}, {sheet.frozen_rows}")
    # A grid boxes its detail cells.
    first = sheet.find("V-101")
    if first is None or not all(first.borders):
        problems.append("the grid's cells are not boxed")
    cost = sheet.find(612.4)
    if cost is None or cost.is_date:
        problems.append("the fuel cost is not a plain number")
    return problems
