#!/usr/bin/env python3
"""Writes tests/runtime/settings/defaultStreams.inc from the design documents.

Usage: tools/gen-settings-defaults.py DOC.md > tests/runtime/settings/defaultStreams.inc

For each runtime settings record it lists the values of its default stream
in stream order: field, kind and default, an empty identifier and the base's
part as one entry each (their contents are the platform's). The field tables
give kinds and defaults; the record's "Stream" sentence gives the order, read
by the small phrase rules of `resolve`. The run fails loudly when a count
that the text states does not come out, or when a field of a table is left
out of the stream or named twice.
"""

import re
import sys

import designText

# ---------------------------------------------------------------- reading


def fail(message):
    sys.exit("gen-settings-defaults: " + message)


def section(text, title):
    return designText.section(text, title, fail)


def tables(chunk):
    """(line before the table, header cells, rows) of each markdown table in chunk."""
    lines = chunk.split("\n")
    out = []
    i = 0
    while i < len(lines):
        if lines[i].startswith("|") and i + 1 < len(lines) and lines[i + 1].startswith("|---"):
            header = cells(lines[i])
            rows = []
            j = i + 2
            while j < len(lines) and lines[j].startswith("|"):
                rows.append(cells(lines[j]))
                j += 1
            before = next((lines[k] for k in range(i - 1, -1, -1) if lines[k].strip()), "")
            out.append((before, header, rows))
            i = j
        else:
            i += 1
    return out


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


WORDS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "nine": 9,
         "ten": 10, "eleven": 11, "twelve": 12, "thirteen": 13, "fourteen": 14, "fifteen": 15, "sixteen": 16,
         "seventeen": 17, "eighteen": 18, "nineteen": 19, "twenty": 20, "twenty-one": 21}


def number_word(word):
    word = word.lower()
    if word.isdigit():
        return int(word)
    if word not in WORDS:
        fail("unknown number word: " + word)
    return WORDS[word]


def expect(what, stated, found):
    if stated != found:
        fail("%s: the text states %s, found %s" % (what, stated, found))


# ---------------------------------------------------------------- fields

STREAM_KINDS = ("I32", "U32", "U64", "U16", "I16", "U8", "F64")
RANGES = {"U8": (0, 0xFF), "I16": (-0x8000, 0x7FFF), "U16": (0, 0xFFFF), "I32": (-0x80000000, 0x7FFFFFFF),
          "U32": (0, 0xFFFFFFFF), "U64": (0, 0xFFFFFFFFFFFFFFFF)}

# Fields whose kind or default the tables leave to a sentence elsewhere:
# (record, field) -> (kind, default, note).
OVERRIDES = {
    # The implementer's notes say the record writes these two with the signed
    # 32-bit writer operation (its reader takes them unsigned).
    ("tAI_WFNSCSettings", "field1"): ("I32", None, None),
    ("tAI_WFNSCSettings", "field2"): ("I32", None, None),
    # The implementer's notes say the constructor gives this field no value;
    # the module's choice (0) is kept.
    ("tAIInterruptTransferSettings", "field2"): (None, "0", "not stated"),
}


class Field:
    def __init__(self, name, number, kind, values, note=None):
        self.name = name  # the field's name in the table
        self.number = number  # its # in the table, or None
        self.kind = kind  # a stream kind, or identifier, guid, string, sequence, time, array, pairs
        self.values = values  # [(label, kind, value)] as the stream holds them
        self.note = note


def names_of(cell):
    """'`field2` to `field8`', '`field26`, `field27`', '`x`', 'identifier' -> names."""
    m = re.fullmatch(r"`(\D+)(\d+)` to `(\D+)(\d+)`", cell)
    if m:
        if m.group(1) != m.group(3):
            fail("range of two names: " + cell)
        return ["%s%d" % (m.group(1), n) for n in range(int(m.group(2)), int(m.group(4)) + 1)]
    names = re.findall(r"`([^`]+)`", cell)
    return names if names else [cell]


def numbers_of(cell, count):
    if cell in ("", "—"):
        return [None] * count
    m = re.fullmatch(r"(\d+)-(\d+)", cell)
    found = list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(cell)]
    expect("numbers of the row " + cell, count, len(found))
    return found


def scalar(text, kind):
    text = text.strip()
    if kind == "F64":
        return float(text)
    value = int(text, 0)
    low, high = RANGES[kind]
    if not low <= value <= high:
        fail("%s does not fit %s" % (text, kind))
    return value


def defaults_of(cell, count, kind):
    """'0, 1, 1, 0', '0xFFFFFFFF each', '0.0' (one value for a group of rows: each of them) -> values."""
    m = re.fullmatch(r"(\S+) each", cell)
    if m:
        return [scalar(m.group(1), kind)] * count
    parts = [p for p in cell.split(",")]
    if len(parts) == 1:
        return [scalar(parts[0], kind)] * count
    expect("defaults '%s'" % cell, count, len(parts))
    return [scalar(p, kind) for p in parts]


def time_words(value):
    """A signed 64.64 fixed-point time as four U32 words, most significant first."""
    bits = int(value * (1 << 64)) & ((1 << 128) - 1)
    return [(bits >> shift) & 0xFFFFFFFF for shift in (96, 64, 32, 0)]


def row_fields(record, chunk, row, header, extra_kind=None):
    col = {h: i for i, h in enumerate(header)}
    name_cell = row[col["field"]]
    kind_cell = row[col["kind"]] if "kind" in col else row[col["type"]] if "type" in col else extra_kind
    default_cell = row[col["default"]] if "default" in col else row[col["default as built by the reader"]]
    meaning = row[col["meaning"]] if "meaning" in col else ""
    names = names_of(name_cell)
    numbers = numbers_of(row[col["#"]], len(names)) if "#" in col else [None] * len(names)

    # A trailing block row: the identifier, then the words its meaning names.
    m = re.fullmatch(r"identifier, then (\w+) U32", kind_cell)
    if m:
        words = names_of(re.search(r"\((`[^)]*`)\)", meaning).group(1))
        expect(record + " trailing block words", number_word(m.group(1)), len(words))
        identifier, values = default_cell.split(";")
        if identifier.strip() != "empty":
            fail(record + ": trailing identifier not empty")
        out = [Field("identifier", None, "identifier", [("identifier", "identifier", None)])]
        for name, value in zip(words, defaults_of(values, len(words), "U32")):
            out.append(Field(name, None, "U32", [(name, "U32", value)]))
        return out

    fields = []
    for name, number in zip(names, numbers):
        override = OVERRIDES.pop((record, name), None)
        kind, default, note = kind_cell, default_cell, None
        if override:
            if "see Left to the implementer" not in kind_cell + default_cell:
                fail("%s %s: an override where the table states kind and default" % (record, name))
            kind = override[0] or kind
            default = override[1] or default
            note = override[2]
        fields.append((name, number, kind, default, note))

    group = re.fullmatch(r"(\w+) (U32|I32)", kind_cell)
    if group and group.group(1).lower() in WORDS:
        expect(record + " " + name_cell, number_word(group.group(1)), len(names))
        values = defaults_of(default_cell, len(names), group.group(2))
        return [Field(n, num, group.group(2), [(n, group.group(2), v)]) for (n, num, _, _, _), v in zip(fields, values)]
    if len(fields) > 1:
        kind = fields[0][2]
        if kind not in STREAM_KINDS:
            fail(record + ": group of a kind not read: " + kind)
        values = defaults_of(default_cell, len(fields), kind)
        return [Field(n, num, kind, [(n, kind, v)], note) for (n, num, _, _, note), v in zip(fields, values)]

    name, number, kind, default, note = fields[0]
    if kind in STREAM_KINDS:
        return [Field(name, number, kind, [(name, kind, scalar(default, kind))], note)]
    if kind == "`nPavo100::tGeneralIdentifier`":
        expect(record + " " + name + " default", "empty", default)
        return [Field(name, number, "identifier", [(name, "identifier", None)])]
    if kind == "`nTrell100::tGUID`":
        expect(record + " " + name + " default", "empty", default)
        return [Field(name, number, "guid", [(name, "GUID", None)])]
    if kind == "string":
        expect(record + " " + name + " default", "empty", default)
        return [Field(name, number, "string", [(name, "String", "")])]
    if re.match(r"(counted )?sequence of ", kind):
        expect(record + " " + name + " default", "empty", default)
        return [Field(name, number, "sequence", [(name + " count", "U32", 0)])]
    if kind == "64.64 fixed-point time":
        words = time_words(scalar(default, "I32"))
        return [Field(name, number, "time", [("%s word %d" % (name, i + 1), "U32", w) for i, w in enumerate(words)])]
    m = re.fullmatch(r"array of (\d+) (I32|U32)", kind)
    if m:
        d = re.search(r"Defaults of `%s\[(\d+)\.\.(\d+)\]`: ([^.]*(?:\.\d[^.]*)*)\." % name, chunk)
        expect(record + " " + name + " index range", int(m.group(1)), int(d.group(2)) - int(d.group(1)) + 1)
        values = defaults_of(d.group(3), int(m.group(1)), m.group(2))
        return [Field(name, number, "array",
                      [("%s[%d]" % (name, i), m.group(2), v) for i, v in enumerate(values)])]
    m = re.fullmatch(r"(\w+) pairs \{`(\w+)` (U8), `(\w+)` (U8)\}", kind)
    if m:
        d = re.fullmatch(r"\{(\d+), (\d+)\} (\w+) times, then \{(\d+), (\d+)\}", default)
        pairs = [(int(d.group(1)), int(d.group(2)))] * number_word(d.group(3)) + [(int(d.group(4)), int(d.group(5)))]
        expect(record + " " + name + " pairs", number_word(m.group(1)), len(pairs))
        values = []
        for i, (a, b) in enumerate(pairs):
            values += [("%s[%d].%s" % (name, i, m.group(2)), "U8", a), ("%s[%d].%s" % (name, i, m.group(4)), "U8", b)]
        return [Field(name, number, "pairs", values)]
    # State that the record keeps beside its fields (a status, a flag) is not
    # written; the stream sentence must not name it.
    if kind in ("`nWenda100::tStatus2`", "flag"):
        if "not written" not in meaning and kind != "flag":
            fail(record + ": a field outside the stream that the text does not say is not written: " + name)
        return [Field(name, number, "unwritten", [])]
    fail("%s: kind not read: %s" % (record, kind))


# ---------------------------------------------------------------- streams


def strip_parentheses(sentence):
    notes = []

    def keep(m):
        notes.append(m.group(1))
        return "(#%d)" % (len(notes) - 1)

    return re.sub(r"\(([^()]*)\)", keep, sentence), notes


def resolve(record, fields, element_counts, sentence):
    """The fields of the record in the order the Stream sentence names them."""
    by_name = {f.name: f for f in fields}
    by_number = {f.number: f for f in fields if f.number is not None}
    own = [f for f in fields if f.kind not in ("identifier", "unwritten", "sequence") and f.name != "identifier"]
    trailing = [f for f in fields if getattr(f, "trailing", False)]
    text, notes = strip_parentheses(sentence)
    order = []
    for item in text.split(";"):
        item = item.strip()
        group = []
        item_notes = []
        for fragment in item.split(","):
            fragment = re.sub(r"^(and )?then\b\s*", "", fragment.strip())
            kinds = [notes[int(n)] for n in re.findall(r"\(#(\d+)\)", fragment)]
            fragment = re.sub(r"\s*\(#\d+\)", "", fragment).strip()
            named = resolve_fragment(record, fragment, fields, by_name, by_number, own, trailing, element_counts)
            if named is None:
                continue
            if named == "each-as":
                kind = re.fullmatch(r"each as (\w+)", fragment).group(1)
                for f in group:
                    for label, k, _ in f.values:
                        expect(record + " " + label + " kind", kind, k)
                continue
            item_notes += kinds
            group += named
        # A kind in parentheses holds for every field of its item.
        check_notes(record, group, item_notes)
        order += group
    return order


def check_notes(record, named, notes):
    for note in notes:
        first = note.split(";")[0].split(",")[0].strip()
        if first in STREAM_KINDS or first == "string":
            for f in named:
                for label, k, _ in f.values:
                    expect(record + " " + label + " kind", first, {"String": "string"}.get(k, k))
        m = re.fullmatch(r"(\w+) U32", first)
        if m and m.group(1).lower() in WORDS:
            expect(record + " " + named[0].name + " words", number_word(m.group(1)), len(named[0].values))
        m = re.fullmatch(r"the (\w+) first, the (\w+) last", note)
        if m:
            expect(record + " first kind", m.group(1), named[0].values[0][1])
            expect(record + " last kind", m.group(2), named[-1].values[-1][1])


BASE = Field("base", None, "base", [])


def resolve_fragment(record, fragment, fields, by_name, by_number, own, trailing, element_counts):
    if fragment == "" or fragment.startswith("the allocation check") or \
            fragment == "only while the status is not an error":
        return None
    if fragment.startswith("each as "):
        return "each-as"
    if fragment in ("the base", "the base's part"):
        return [BASE]
    if fragment == "the identifier":
        return [by_name["identifier"]]
    m = re.fullmatch(r"for each (\w+) record its (\w+) fields and then its identifier", fragment)
    if m:
        expect(record + " fields of a " + m.group(1) + " record", number_word(m.group(2)), element_counts[record])
        return []  # no element in a default stream
    if re.search(r"\bcount\b", fragment):
        named = re.findall(r"`(\w+)`", fragment)
        sequences = [f for f in fields if f.kind == "sequence" and (not named or f.name == named[0])]
        if len(sequences) != 1:
            fail(record + ": no single sequence for: " + fragment)
        return sequences
    m = re.fullmatch(r"the (\w+) fields( in order)?( with their kinds)?", fragment)
    if m:
        expect(record + " own fields", number_word(m.group(1)), len(own))
        return own
    m = re.fullmatch(r"the (\w+) trailing (U32)", fragment)
    if m:
        expect(record + " trailing words", number_word(m.group(1)), len(trailing))
        return trailing
    m = re.fullmatch(r"fields? (\d+)(?: (to|and) (\d+))?( of the timing block in declared order)?( with their kinds)?",
                     fragment)
    if m:
        first = int(m.group(1))
        last = int(m.group(3)) if m.group(3) else first
        numbers = range(first, last + 1) if m.group(2) != "and" else [first, last]
        return [by_number[n] for n in numbers]
    m = re.fullmatch(r"the (\w+) (bytes of )?`(\w+)`( in memory order)?( as (\w+))?", fragment)
    if m:
        f = by_name[m.group(3)]
        expect(record + " " + f.name + " values", number_word(m.group(1)), len(f.values))
        if m.group(6):
            for label, k, _ in f.values:
                expect(record + " " + label + " kind", m.group(6), k)
        return [f]
    m = re.fullmatch(r"`(\D+)(\d+)` to `(\D+)(\d+)`", fragment)
    if m:
        return [by_name["%s%d" % (m.group(1), n)] for n in range(int(m.group(2)), int(m.group(4)) + 1)]
    m = re.fullmatch(r"`(\w+)`", fragment)
    if m:
        return [by_name[m.group(1)]]
    fail("%s: stream phrase not read: '%s'" % (record, fragment))


# ---------------------------------------------------------------- records

SECTIONS = [
    "Analog-input acquisition settings records",
    "Analog-input transfer and trigger settings records",
    "Analog-output settings records",
    "Device-service, digital and counter settings records",
]


def chunks(data_model):
    """(name, heading line, text) of each record or element type described in the data model."""
    marks = list(re.finditer(r"^`(?:nHolvar100::)?(t\w+)`(.*)$", data_model, re.M))
    for i, m in enumerate(marks):
        end = marks[i + 1].start() if i + 1 < len(marks) else len(data_model)
        yield m.group(1), m.group(0), data_model[m.start():end]


def stream_sentence(record, text, sec):
    m = re.search(r"^Stream of `%s`: (.*)$" % record, sec, re.M) or \
        re.search(r"^Stream(?: order)?: (.*)$", text, re.M)
    if not m:
        fail(record + ": no stream sentence")
    # The sentence ends at the first full stop that is not inside a number.
    return re.match(r"(.*?)\.(?:\s|$)", m.group(1)).group(1)


def record_fields(record, heading, text):
    fields = []
    for before, header, rows in tables(text):
        extra_kind = None
        trailing = before.startswith("Trailing block:")
        if trailing:
            m = re.search(r"the resource identifier .*, then (\w+) (U32):", before)
            extra_kind = m.group(2)
            fields.append(Field("identifier", None, "identifier", [("identifier", "identifier", None)]))
        added = []
        for row in rows:
            added += row_fields(record, text, row, header, extra_kind)
        if trailing:
            expect(record + " trailing words", number_word(m.group(1)), len(added))
            for f in added:
                f.trailing = True
        fields += added
    return fields


def base_of(heading):
    m = re.search(r"derives (?:virtually )?from (?:the platform's )?`(n\w+::t\w+)`", heading)
    return m.group(1) if m else "nPavo100::tPrimitiveSettings"


def read_records(text):
    frame = section(text, "Runtime settings records: common frame")
    expected_total = int(re.search(r"There are (\d+) record classes", frame).group(1))
    frame_rows = next(rows for _, header, rows in tables(frame) if header[0] == "record class")
    identifiers_stated = {re.sub(r"`", "", r[0]): r[2] for r in frame_rows}
    expect("rows of the record table", expected_total, len(frame_rows))
    m = re.search(r"(\w+) records embed one `nPavo100::tGeneralIdentifier`.*?, `(\w+)` embeds (\w+)", frame)
    embed_one, embed_other, embed_other_count = number_word(m.group(1)), m.group(2), number_word(m.group(3))

    records = []
    for title in SECTIONS:
        sec = section(text, title)
        stated = number_word(re.search(r"\*\*Purpose and setting\*\*\s+(\w+) settings records", sec).group(1))
        data_model = sec.split("**Data model**")[1].split("**Interfaces**")[0]
        in_section = 0
        element_fields = {}
        pending = []
        for name, heading, chunk in chunks(data_model):
            if not heading.startswith("`nHolvar100::"):
                # An element type: a record that holds it may state its field count.
                rows = tables(chunk)[0][2]
                element_fields[name] = len([r for r in rows if "identifier" not in r[1]])
                continue
            in_section += 1
            pending.append((name, heading, chunk, record_fields(name, heading, chunk)))
        expect(title + ": records", stated, in_section)
        for name, heading, chunk, fields in pending:
            m = re.search(r": (\w+) U32, then the identifier", heading)
            if m:
                expect(name + " words before the identifier", number_word(m.group(1)),
                       len([f for f in fields if f.kind == "U32"]))
            counts = {name: next((element_fields[e] for e in element_fields if "`%s`" % e in chunk), None)}
            sentence = stream_sentence(name, chunk, sec)
            order = resolve(name, fields, counts, sentence)
            streamed = [f for f in order if f is not BASE]
            for f in fields:
                times = sum(1 for g in streamed if g is f)
                if f.kind == "unwritten":
                    expect(name + " " + f.name + " in the stream", 0, times)
                else:
                    expect(name + " " + f.name + " in the stream", 1, times)
            if order[-1] is not BASE or order.count(BASE) != 1:
                fail(name + ": the base is not last")
            records.append((name, base_of(heading), order))

    expect("record classes", expected_total, len(records))
    expect("records of the record table", sorted(identifiers_stated), sorted(n for n, _, _ in records))
    with_one = 0
    for name, _, order in records:
        count = sum(1 for f in order if f.kind == "identifier")
        stated = identifiers_stated[name]
        wanted = {"one": 1, "two": 2, "none": 0}.get(stated.split(" ")[0], None)
        if stated == "one per channel record":
            wanted = 0  # in its channel records, none of which a default record holds
        if wanted is None:
            fail(name + ": resource identifier column not read: " + stated)
        expect(name + " identifiers", wanted, count)
        with_one += count == 1
        if name == embed_other:
            expect(name + " identifiers", embed_other_count, count)
    expect("records with one identifier", embed_one, with_one)
    if OVERRIDES:
        fail("overrides not used: %s" % sorted(OVERRIDES))
    return records


# ---------------------------------------------------------------- output

KINDS = {"U8": "kU8", "I16": "kI16", "U16": "kU16", "I32": "kI32", "U32": "kU32", "U64": "kU64", "F64": "kF64",
         "String": "kString", "GUID": "kGUID", "identifier": "kIdentifier"}


def literal(kind, value):
    if kind == "F64":
        return "0, %r" % value
    if kind in ("String", "GUID", "identifier"):
        return "0, 0.0"
    if kind in ("U32", "U64") and value > 0xFFFF:
        return "0x%X, 0.0" % value
    return "%d, 0.0" % value


def emit(records):
    out = ["// Generated by tools/gen-settings-defaults.py from the design documents;",
           "// regenerate, never edit. Each record's default stream in stream order:",
           "// {field, kind, integer value, double value, text, note}; the note \"not stated\"",
           "// marks a default the documents leave open, where the module's value is kept.", ""]
    for name, base, order in records:
        out.append("{\"nHolvar100::%s\", {" % name)
        for f in order:
            if f is BASE:
                out.append("    {\"base\", tDefaultKind::kBase, 0, 0.0, \"%s\", \"\"}," % base)
                continue
            for label, kind, value in f.values:
                text = "\"\"" if kind != "String" else "\"%s\"" % value
                out.append("    {\"%s\", tDefaultKind::%s, %s, %s, \"%s\"}," %
                           (label, KINDS[kind], literal(kind, value), text, f.note or ""))
        out.append("}},")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        fail("usage: gen-settings-defaults.py DOC.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    sys.stdout.write(emit(read_records(text)))


if __name__ == "__main__":
    main()
