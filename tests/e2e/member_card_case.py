"""examples/member_card.srd: a free-form card per member (an AutoSize
detail on a filled rounded box), with boxed fields, a plan through its code
table, a computed age, a captioned check box, a label shown only when there
is no locker, and a card counter. The values are the source's data block as
each printed card shows it (ages as whole years at 1 July 2024)."""
import datetime

NAME = "member_card"
SOURCES = ["../examples/member_card.srd"]
# Its one Chinese face (font.charset 134) would choose code page 936: the
# case reads the example as a Western Windows shows it.
OPTIONS = ["--codepage", "1252"]

TICK = "\u221a"
PLAN = {"A": "Adult", "J": "Junior", "S": "Senior", "F": "Family"}
MEMBERS = [
    (2031, "Ingrid Halvorsen", "1984-07-19", "2016-03-01 18:20", "A", "ingrid.h@mailbox.example", "0471 220 918", 0.00, 114, "Y", "Squash captain 2023."),
    (2047, "Tomasz Wrobel", "1979-11-02", "2017-09-12 09:05", "F", "t.wrobel@example.net", "0488 301 442", -25.00, 87, "Y", "Family plan: 2 adults, 2 juniors."),
    (2052, "Aisha Rahman", "2009-01-23", "2021-01-15 16:45", "J", None, "0412 775 010", 12.50, None, "N", "Parent contact on file."),
    (2060, "George Papadakis", "1951-05-30", "2010-06-01 10:00", "S", "gpapadakis@example.org", None, 0.00, 12, "N", None),
    (2068, "Mei Lin Chow", "1992-12-08", "2019-04-20 12:30", "A", "meilin.chow@example.com", "0455 908 233", 48.00, 203, "Y", "Pool lane booking, Tue and Thu."),
    (2073, "Oluwaseun Adeyemi", "1988-03-14", "2022-02-02 07:15", "A", "seun.a@example.com", "0433 612 870", -10.00, 58, "Y", None),
    (2081, "Chloe Marchand", "2011-08-27", "2023-09-04 17:00", "J", "marchand.family@example.fr", "0499 140 556", 0.00, None, "N", "Junior tennis squad B."),
    (2094, "Rafael Quintero", "1965-10-11", "2008-11-30 11:40", "S", None, "0422 503 117", 135.75, 7, "N", "Account on hold pending renewal."),
    (2102, "Priya Natarajan", "1990-06-05", "2020-07-07 19:10", "F", "priya.n@example.in", "0466 771 209", 0.00, 176, "Y", "Family plan: 2 adults, 1 junior."),
    (2115, "Liam O'Connell", "1997-02-17", "2024-01-08 06:50", "A", "liamoc@example.ie", "0407 338 664", 60.00, None, "Y", "Trial month, converted to full."),
    (2123, "Hanna Virtanen", "1973-09-29", "2015-05-18 14:25", "A", "hanna.virtanen@example.fi", "0418 246 095", -4.50, 95, "N", None),
    (2130, "Kenji Watanabe", "2008-04-03", "2022-10-22 15:35", "J", None, None, 22.00, None, "N", "Swim club, under 16."),
]


def present(values):
    return [value for value in values if value is not None]


def expected_rows():
    rows = [["Riverside Sports Club - Member Record"]]
    for number, (member, name, born, joined, plan, email, phone, balance, locker, letter, notes) in enumerate(MEMBERS, 1):
        birth = datetime.datetime.strptime(born, "%Y-%m-%d")
        age = int((datetime.datetime(2024, 7, 1) - birth).days / 365.25)
        rows += [
            ["Member", member, name, "Balance:", balance],
            ["credit in green"],
            ["Born:", birth, f"({age} yrs)", "Joined:", datetime.datetime.strptime(joined, "%Y-%m-%d %H:%M")],
            ["Plan:", PLAN[plan], (TICK + " " if letter == "Y" else "") + "Sends newsletter"],
            present(["E-mail:", email]),
            present(["Phone:", phone, "Locker:", locker if locker is not None else "none assigned"]),
            present(["Notes:", notes]),
            [f"Card {number} of {len(MEMBERS)}"],
        ]
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    member = sheet.find(2031)
    if member is None or not all(member.borders):
        problems.append("the member number is not a boxed field")
    return problems
