"""tests/fixtures/cn_stock_grid.srd (UTF-8): a Simplified Chinese grid
exported on a Western setup, its fonts naming no script (charset 0). The
code page comes from its characters: hanzi alone, held first by code page
936."""

NAME = "cn_stock_grid"
SOURCES = ["fixtures/cn_stock_grid.srd"]
CODEPAGE = 936
ENV = {"VELMORA_WINE_LOCALE": "zh_CN.UTF-8"}

STOCK = [(3001, "圆珠笔", "上海一号库", 1200), (3002, "笔记本", "杭州中心库", 860), (3003, "订书机", "南京二号库", 45)]


def expected_rows():
    return [[["库存清单（华东仓）"], ["商品编号", "商品名称", "仓库", "数量"]]
            + [list(row) for row in STOCK]
            + [["合计", sum(row[3] for row in STOCK)]]]


def check(sheets, suffix):
    header = sheets[0].find("商品名称")
    return [] if header is not None and all(header.borders) else ["the column headers are not boxed"]
