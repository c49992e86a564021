"""tests/fixtures/delivery_checklist.srd under code page 932, whose "√" is
its own two bytes (81 E3)."""
from delivery_checklist import SOURCES, check, expected_rows  # noqa: F401

NAME = "jp_delivery_checklist"
CODEPAGE = 932
# The checklist's fonts name no script: the code page is given, as a user
# would.
OPTIONS = ["--codepage", "932"]
ENV = {"VELMORA_WINE_LOCALE": "ja_JP.UTF-8"}
