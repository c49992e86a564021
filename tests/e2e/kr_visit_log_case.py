"""tests/fixtures/kr_visit_log.srd (UTF-8): a Korean tabular report
exported on a Western setup, its fonts naming no script (charset 0). The
code page comes from its characters: hangul, held by code page 949."""

NAME = "kr_visit_log"
SOURCES = ["fixtures/kr_visit_log.srd"]
CODEPAGE = 949
ENV = {"VELMORA_WINE_LOCALE": "ko_KR.UTF-8"}

VISITS = [(1, "박지훈", "대구광역시", "완료"), (2, "최유진", "인천광역시", "예정")]


def expected_rows():
    return [[["방문 기록"], ["번호", "고객명", "지역", "상태"]] + [list(row) for row in VISITS]]


def check(sheets, suffix):
    title = sheets[0].find("방문 기록")
    return [] if title is not None and title.bold else ["the title is not bold"]
