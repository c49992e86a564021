"""What the long-text cases share: service_notes.srd with its rows replaced
by notes longer than a cell holds. A cell keeps 32,767 characters, cut
whole characters at a time in both formats."""
import os
import re

CELL_LIMIT = 32767


def write_source(work, fixtures, notes, encoding):
    """A copy of service_notes.srd whose data block holds notes (ref, text
    pairs), written as UTF-8 with a byte-order mark as PowerBuilder exports
    it; the runtime reads it into the code page of the conversion."""
    with open(os.path.join(fixtures, "fixtures", "service_notes.srd"), "rb") as f:
        source = f.read().decode("cp1252")
    rows = ",\r\n".join(f'"{ref}","{text}"' for ref, text in notes) + ",)"
    source = re.sub(r"data\(.*?,\)", lambda _: "data(" + rows, source, count=1, flags=re.S)
    copy = os.path.join(work, "service_notes.srd")
    with open(copy, "wb") as f:
        f.write(b"\xef\xbb\xbf" + source.encode(encoding))
    return [copy]


def expected_rows(notes):
    return [[["Ref", "Notes"]] + [[ref, text[:CELL_LIMIT]] for ref, text in notes]]


def check(sheets, notes):
    """Each note is cut at the limit exactly: no character lost before it,
    none split (a lone surrogate or replacement character) at it."""
    problems = []
    for ref, text in notes:
        cell = sheets[0].find(ref)
        value = cell and sheets[0].cells.get((cell.row, cell.column + 1))
        got = value.value if value else None
        if not isinstance(got, str) or got != text[:CELL_LIMIT]:
            problems.append(f"{ref}: {len(got or '')} characters, ending {got[-3:]!r}" if got else f"{ref}: no note")
        elif "\ufffd" in got:
            problems.append(f"{ref}: a character was split")
    return problems


def case_functions(notes, encoding="utf-8"):
    """prepare, expected_rows and check of a case module whose notes are
    `notes`, its source written in `encoding`."""
    def prepare(work, fixtures):
        return write_source(work, fixtures, notes, encoding)

    def expected_rows_of_case():
        return expected_rows(notes)

    def check_case(sheets, suffix):
        return check(sheets, notes)

    return prepare, expected_rows_of_case, check_case
