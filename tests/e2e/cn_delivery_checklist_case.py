"""tests/fixtures/delivery_checklist.srd under code page 936, whose "√" is
its own two bytes (A1 CC)."""
from delivery_checklist import SOURCES, check, expected_rows  # noqa: F401

NAME = "cn_delivery_checklist"
CODEPAGE = 936
# The checklist's fonts name no script: the code page is given, as a user
# would.
OPTIONS = ["--codepage", "936"]
ENV = {"VELMORA_WINE_LOCALE": "zh_CN.UTF-8"}
