"""tests/fixtures/cn_branch_sales.srd under code page 936: Chinese title,
labels and data in the 宋体 face, a check box whose tick is "√", a boxed
total."""

NAME = "cn_branch_sales"
SOURCES = ["fixtures/cn_branch_sales.srd"]
CODEPAGE = 936
ENV = {"VELMORA_WINE_LOCALE": "zh_CN.UTF-8"}

TICK = " \u221a "
SALES = [("北京", "王芳", 128450.50, "Y"), ("上海", "李强", 99870.00, "N"),
         ("广州", "陈静", 143200.25, "Y"), ("成都", "赵磊", -1250.00, "N")]


def expected_rows():
    rows = [["分店销售汇总"], ["分店", "经理", "销售额", "达标"]]
    for branch, manager, amount, met in SALES:
        rows.append([branch, manager, amount] + ([TICK] if met == "Y" else []))
    rows.append(["合计：", sum(row[2] for row in SALES)])
    return [rows]


def check(sheets, suffix):
    problems = []
    sheet = sheets[0]
    cell = sheet.find("北京")
    if cell is None or cell.font_name != "宋体":
        problems.append(f"the data's face is {cell and cell.font_name!r}")
    title = sheet.find("分店销售汇总")
    if title is None or not title.bold:
        problems.append("the title is not bold")
    total = sheet.find(sum(row[2] for row in SALES))
    if total is None or not all(total.borders):
        problems.append("the total has no box")
    return problems
