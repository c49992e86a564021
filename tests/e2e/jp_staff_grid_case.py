"""tests/fixtures/jp_staff_grid.srd (UTF-16LE) under code page 932, chosen
from its fonts: a Japanese grid whose kana column is half-width katakana,
faces with full-width names ("ＭＳ Ｐゴシック", "ＭＳ ゴシック") beside an Arial
number column, and texts whose second byte in code page 932 is '~' or '\\'
(梅, 円; 表, ソ) right where the source's quotes and escapes are."""

NAME = "jp_staff_grid"
SOURCES = ["fixtures/jp_staff_grid.srd"]
CODEPAGE = 932
ENV = {"VELMORA_WINE_LOCALE": "ja_JP.UTF-8"}

STAFF = [(1001, "山田 太郎", "ﾔﾏﾀﾞ ﾀﾛｳ", "営業一課", 350000),
         (1002, "佐藤 小梅", "ｻﾄｳ ｺｳﾒ", "表計算課", 298000),
         (1003, "鈴木 一郎", "ｽｽﾞｷ ｲﾁﾛｳ", "ソフト開発部", 412500)]


def expected_rows():
    return [[["社員名簿（営業本部）"], ["社員番号", "氏名", "ﾌﾘｶﾞﾅ", "所属", "月給・円"]]
            + [list(row) for row in STAFF]
            + [["合計", sum(row[4] for row in STAFF)]]]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    faces = [("社員名簿（営業本部）", "ＭＳ Ｐゴシック"), ("山田 太郎", "ＭＳ Ｐゴシック"),
             ("ﾔﾏﾀﾞ ﾀﾛｳ", "ＭＳ ゴシック"), ("ﾌﾘｶﾞﾅ", "ＭＳ ゴシック"), (1001, "Arial")]
    for value, face in faces:
        cell = sheet.find(value)
        if cell is None or cell.font_name != face:
            problems.append(f"{value!r} is in {cell and cell.font_name!r}, expected {face!r}")
    title = sheet.find("社員名簿（営業本部）")
    if title is None or not title.bold:
        problems.append("the title is not bold")
    return problems
