"""tests/fixtures/jp_product_card.srd (UTF-16LE): a Japanese free form
exported on a Western setup, its fonts naming no script (charset 0, one
column with none at all). The code page comes from its characters: kana
and kanji, held by code page 932."""

NAME = "jp_product_card"
SOURCES = ["fixtures/jp_product_card.srd"]
CODEPAGE = 932
ENV = {"VELMORA_WINE_LOCALE": "ja_JP.UTF-8"}

ITEMS = [(2001, "ボールペン（黒）", "油性インク・ノック式", "文房具"),
         (2002, "クリアファイル", "Ａ４サイズ、１０枚入り", "事務用品")]


def expected_rows():
    rows = [["商品カード"]]
    for number, name, description, kind in ITEMS:
        rows += [["商品ID:", number], ["商品名:", name], ["商品説明", description], ["オブジェクト:", kind]]
    return [rows]


def check(sheets, suffix):
    title = sheets[0].find("商品カード")
    return [] if title is not None and title.bold else ["the title is not bold"]
