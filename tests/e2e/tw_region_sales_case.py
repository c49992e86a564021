"""tests/fixtures/tw_region_sales.srd, an ANSI export in Big5 (code page
950, chosen from its fonts): a Traditional Chinese group report by region
with subtotals and a boxed grand total. Many of its characters end in the
byte of '\\' (許, 功, 蓋) or of '~' (品, 年, 業), several right before a
closing quote, where a reader that does not know the code page's lead bytes
would see an escape."""

NAME = "tw_region_sales"
SOURCES = ["fixtures/tw_region_sales.srd"]
CODEPAGE = 950
ENV = {"VELMORA_WINE_LOCALE": "zh_TW.UTF-8"}

SALES = [("中區", "功學店", "許志明", 1250000), ("中區", "彰化店", "林佳品", 880000),
         ("北區", "台北旗艦店", "陳大年", 2100000), ("北區", "新竹店", "黃蓋", 640000),
         ("南區", "高雄店", "蔡業", 1530000)]


def expected_rows():
    rows = [["年度各區門市業績"], ["門市", "店長", "業績"]]
    for region in ("中區", "北區", "南區"):
        group = [row for row in SALES if row[0] == region]
        rows.append(["地區", region])
        rows += [[store, manager, amount] for _, store, manager, amount in group]
        rows.append(["小計", sum(row[3] for row in group)])
    rows.append(["總計", sum(row[3] for row in SALES)])
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    for value, face in [("年度各區門市業績", "細明體"), ("林佳品", "新細明體"), (2100000, "PMingLiU")]:
        cell = sheet.find(value)
        if cell is None or cell.font_name != face:
            problems.append(f"{value!r} is in {cell and cell.font_name!r}, expected {face!r}")
    total = sheet.find(sum(row[3] for row in SALES))
    if total is None or not all(total.borders):
        problems.append("the grand total has no box")
    return problems
