"""Notes longer than a cell holds (32,767 characters), under code page 1252:
a 40,000-character text is cut at the limit, and a text whose last
characters are not ASCII is cut after a whole character."""
from long_texts import case_functions

NAME = "long_texts"
SOURCES = ["service_notes.srd"]

REPORT = "".join(f"Visit {n:05d}: checked the seals, the fan and the controller. " for n in range(1, 700))[:40000]
NOTES = [("SV-2001", REPORT),
         ("SV-2002", "a" * 32766 + "\u00e9t\u00e9"),
         ("SV-2003", "Short note after the long ones.")]


prepare, expected_rows, check = case_functions(NOTES)
