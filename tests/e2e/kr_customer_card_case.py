"""tests/fixtures/kr_customer_card.srd (UTF-16LE) under code page 949,
chosen from its fonts: a Korean free-form card per customer, faces named in
Hangul ("굴림", "바탕") and in Latin letters ("Gulim"), a boxed grade."""

NAME = "kr_customer_card"
SOURCES = ["fixtures/kr_customer_card.srd"]
CODEPAGE = 949
ENV = {"VELMORA_WINE_LOCALE": "ko_KR.UTF-8"}

CUSTOMERS = [(501, "김민준", "서울특별시 강남구 테헤란로 152", "우수"),
             (502, "이서연", "부산광역시 해운대구 우동 1408", "일반")]


def expected_rows():
    rows = [["고객 카드"]]
    for number, name, address, grade in CUSTOMERS:
        rows += [["고객 번호:", number], ["이름:", name], ["주소:", address], ["등급:", grade]]
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    for value, face in [("고객 카드", "바탕"), ("이름:", "굴림"), ("김민준", "Gulim"), ("우수", "바탕")]:
        cell = sheet.find(value)
        if cell is None or cell.font_name != face:
            problems.append(f"{value!r} is in {cell and cell.font_name!r}, expected {face!r}")
    grade = sheet.find("일반")
    if grade is None or not all(grade.borders):
        problems.append("the grade has no box")
    return problems
