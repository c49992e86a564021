"""Notes longer than a cell holds, under code page 936: a text of 40,000
Chinese characters (80,000 bytes) and one whose double-byte character
straddles the limit keep whole characters only, in .xls as in .xlsx."""
from long_texts import case_functions

NAME = "cn_long_texts"
SOURCES = ["service_notes.srd"]
CODEPAGE = 936
# The notes' fonts name no script: the code page is given, as a user would.
OPTIONS = ["--codepage", "936"]
ENV = {"VELMORA_WINE_LOCALE": "zh_CN.UTF-8"}

CHINESE = ("检查密封条和风扇，控制器运行正常。" * 2400)[:40000]
NOTES = [("SV-3001", CHINESE),
         ("SV-3002", "a" * 32766 + "宋体字样"),
         ("SV-3003", "短备注。")]


prepare, expected_rows, check = case_functions(NOTES)
