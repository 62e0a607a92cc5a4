"""Reading the design documents: the text of a section found by its title and
the rows of a markdown table found by its header. Shared by the generators in
this folder, so that every one of them finds a section the same way.
"""
import re
import sys


def load(paths):
    """The documents' text, one after the other."""
    text = ""
    for p in paths:
        with open(p, encoding="utf-8") as f:
            text += f.read() + "\n"
    return text


def sections(text, title):
    """Every section whose heading is title (the text after the heading's
    label, if it has one), each up to the next heading of its level."""
    headings = list(re.finditer(r"^(#+) (.*?)\s*$", text, re.M))
    found = []
    for i, m in enumerate(headings):
        heading = m.group(2)
        if heading != title and not heading.endswith(": " + title):
            continue
        level = len(m.group(1))
        end = len(text)
        for later in headings[i + 1:]:
            if len(later.group(1)) <= level:
                end = later.start()
                break
        found.append(text[m.end():end])
    return found


def section(text, title, fail=sys.exit):
    """The first section whose heading is title."""
    found = sections(text, title)
    if not found:
        fail("section not found: " + title)
    return found[0]


def table_after(sec, header_start, nth=0, exact=False, fail=sys.exit):
    """Rows (lists of stripped cells) of the nth markdown table whose header
    line starts with header_start (with exact, is header_start)."""
    lines = sec.split("\n")
    seen = 0
    for i, line in enumerate(lines):
        if line.strip() == header_start if exact else line.startswith(header_start):
            if seen < nth:
                seen += 1
                continue
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    fail("table not found: " + header_start)
