"""examples/conference_badges.srd: an n-up detail (two badges side by side,
rows_per_detail = 2) in which every column appears twice, the second time
for the next data row. The values are the source's data block in pairs as
the printed sheet of badges shows them: role, first and last name,
organisation, then badge number, dietary note and fee; the summary counts
the badges and sums the fees."""

NAME = "conference_badges"
SOURCES = ["../examples/conference_badges.srd"]

BADGES = [
    (1001, "Amelia", "Fairbanks", "Northwind Analytics", "Speaker", 0.00, None),
    (1002, "Bruno", "Carvalho", "Lisbon Data Guild", "Delegate", 395.00, "Vegetarian"),
    (1003, "Chen", "Jiahui", "Pearl River Systems", "Delegate", 395.00, None),
    (1004, "Dagny", "Solberg", "Fjord Cloud AS", "Sponsor", 0.00, "Gluten free"),
    (1005, "Emeka", "Obi", "Lagos Fintech Hub", "Delegate", 450.00, None),
    (1006, "Fatima", "Zahra", "Atlas Logistics", "Delegate", 450.00, "Halal"),
    (1007, "Gustavo", "Ibarra", "Andes Retail Group", "Student", 95.00, None),
    (1008, "Hiroko", "Sato", "Kansai Robotics", "Speaker", 0.00, "No shellfish"),
    (1009, "Isabel", "Mendes", "Lisbon Data Guild", "Delegate", 450.00, None),
    (1010, "Jonas", "Becker", "Rhein Energie IT", "Delegate", -450.00, None),
    (1011, "Kavya", "Iyer", "Deccan Health Labs", "Student", 95.00, "Vegan"),
    (1012, "Lars", "Eriksen", "Fjord Cloud AS", "Sponsor", 0.00, None),
    (1013, "Maria", "Kowalska", None, "Volunteer", None, "Vegetarian"),
    (1014, "Nikolai", "Petrov", "Baltic Ledger", "Delegate", 495.00, None),
    (1015, "Olivia", "Grant", "Northwind Analytics", "Delegate", 495.00, None),
    (1016, "Pedro", "Alves", "Andes Retail Group", "Delegate", 495.00, "Lactose free"),
    (1017, "Quinn", "Harlow", None, "Volunteer", None, None),
    (1018, "Rania", "Haddad", "Cedar Mobile", "Speaker", 0.00, None),
    (1019, "Stefan", "Novak", "Danube Devices", "Delegate", 495.00, None),
    (1020, "Tamar", "Levi", "Negev Solar", "Student", -95.00, "Kosher"),
    (1021, "Uma", "Krishnan", "Deccan Health Labs", "Delegate", 495.00, None),
]


def present(values):
    return [value for value in values if value is not None]


def expected_rows():
    rows = [["Data & Ledger Summit 2024 - Badges"]]
    for first in range(0, len(BADGES), 2):
        pair = BADGES[first:first + 2]
        rows.append([badge[4] for badge in pair])
        rows.append([badge[1] for badge in pair])
        rows.append([badge[2] for badge in pair])
        organisations = present([badge[3] for badge in pair])
        if organisations:
            rows.append(organisations)
        rows.append(present([value for badge in pair for value in (badge[0], badge[6], badge[5])]))
    fees = sum(badge[5] for badge in BADGES if badge[5] is not None)
    rows.append([f"Badges: {len(BADGES)}   Fees received: ${fees:,.2f}"])
    return [rows]


def check(sheets, suffix):
    return []
