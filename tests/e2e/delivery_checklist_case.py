"""tests/fixtures/delivery_checklist.srd under code page 1252, which has no
"√": its check boxes still show one where they are checked."""
from delivery_checklist import NAME, SOURCES, check, expected_rows  # noqa: F401
