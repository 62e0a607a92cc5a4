#!/usr/bin/env python3
"""Writes the generated attribute initializers from the design documents.

Usage: tools/gen-initializers.py [--check] DOC.md [DOC.md ...]
  writes initializers/generated/initializerTables.cpp and
  initializers/generated/initializerBodies.h; with --check, fails when the
  committed files differ from what it would write

Every per-device body is a list of attribute steps read from the documents'
step tables (found by their section titles): the shared list of a family of
bodies, then the cells that differ by model or product. Range records with
equal contents are emitted once and shared. The dispatch rows come from the
product table of the dispatch section and the product tables of the body
sections; the counter table and its slot functions from the counter sections.
Every count the documents state is checked; the run stops when one differs.
"""

import os
import re
import sys

import designText
from designText import table_after

MAX = "1.7976931348623157e+308"
TINY = "2.2250738585072014e-308"

# ---------------------------------------------------------------- reading


def load(paths):
    return [open(p, encoding="utf-8").read() for p in paths]


def sections(docs, title):
    """Every section (of any document) whose title is title."""
    found = [s for text in docs for s in designText.sections(text, title)]
    if not found:
        sys.exit("section not found: " + title)
    return found


def section(docs, title):
    found = sections(docs, title)
    if len(found) != 1:
        sys.exit("section %r found %d times" % (title, len(found)))
    return found[0]


def expect(what, got, want):
    if got != want:
        sys.exit("count mismatch: %s: %r, the documents say %r" % (what, got, want))


def stated(sec, pattern, what):
    m = re.search(pattern, sec, re.M)
    if not m:
        sys.exit("statement not found (%s): %s" % (what, pattern))
    return m


WORDS = {"two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8, "ten": 10,
         "fifteen": 15, "twenty": 20, "one": 1, "twelve": 12, "nine": 9, "sixteen": 16, "thirteen": 13}


def word_number(w):
    w = w.lower()
    return WORDS[w] if w in WORDS else int(w)


# ---------------------------------------------------------------- cells


def clean(text):
    return text.replace("\u2212", "-").replace("\u2014", "—").strip()


def number(tok):
    """Decimal text of a bound or value; aliases of the documents resolved."""
    t = clean(tok)
    t = {"max": MAX, "+max": MAX, "-max": "-" + MAX, "tiny": TINY, "min normal": TINY,
         "+infinity": "inf", "infinity": "inf", "-infinity": "-inf"}.get(t, t)
    if t in ("inf", "-inf"):
        return t
    if not re.fullmatch(r"-?\d+(\.\d+)?(e[+-]?\d+)?", t):
        sys.exit("not a number: %r" % tok)
    return t


def string_item(tok):
    t = clean(tok)
    if t == "empty":
        return ""
    m = re.fullmatch(r'"([^"]*)"', t)
    if not m:
        sys.exit("not a string: %r" % tok)
    return m.group(1)


def parse_kind(text):
    t = clean(text)
    if t.startswith("enum"):
        return "i32", re.search(r"`(?:nZundra100::)?(\w+)`", t).group(1)
    kinds = {"i32": "i32", "u32": "u32", "u64": "u64", "f64": "f64", "string": "string",
             "string list": "stringlist", "observable i32": "observable", "i32, observable": "observable",
             "32-bit": "bits32", "64-bit": "bits64", "32-bit/i32": "bits32|i32", "32-bit/u32": "bits32|u32"}
    if t not in kinds:
        sys.exit("unknown kind: %r" % text)
    return kinds[t], None


def parse_range(text, kind):
    """None, ('discrete', [items], (e1, e2)) or ('continuous', lo, hi)."""
    t = clean(text)
    t = re.sub(r"\s*\(USB-K409 only\)$", "", t)
    t = re.sub(r"^range ", "", t)
    if t in ("—", "none", "-", ""):
        return None
    extra = (0, 0)
    m = re.search(r", extra words \((\d+), (\d+)\)$", t)
    if m:
        extra = (int(m.group(1)), int(m.group(2)))
        t = t[:m.start()]
    t = re.sub(r"^(discrete|continuous) ", "", t)
    if t == "finite":
        return ("continuous", "-" + MAX, MAX)
    if t.startswith("{") and t.endswith("}"):
        items = [x.strip() for x in t[1:-1].split(",")]
        if kind == "string":
            return ("discrete", [string_item(x) for x in items], extra)
        return ("discrete", [number(x) for x in items], extra)
    m = re.fullmatch(r"\[(.+), (.+)\]", t)
    if m:
        return ("continuous", number(m.group(1)), number(m.group(2)))
    sys.exit("unknown range: %r" % text)


def parse_default(text, kind):
    t = clean(text)
    if kind == "string":
        return string_item(t)
    if kind == "stringlist":
        if t not in ("one empty string", "{empty}", '[""]'):
            sys.exit("string list default: %r" % text)
        return None
    return number(t)


def by_model_cell(cell):
    """'default; range' (the range may start with 'range '); None for 'not set'."""
    c = clean(cell)
    if c == "not set":
        return None
    d, _, r = c.partition("; ")
    return d, r


# ---------------------------------------------------------------- steps


class Step:
    def __init__(self, aid, kind, default, rng, name):
        self.id = aid
        self.kind = kind
        self.default = default
        self.range = rng
        self.name = name


def make_step(aid, kind_text, default_text, range_text, name, observable_stored_direct=False):
    kind, enum = parse_kind(kind_text)
    if kind.startswith("bits32|"):
        kind = kind.split("|")[1] if clean(range_text) not in ("none", "range none", "—") else "bits32"
    if kind == "observable" and observable_stored_direct:
        kind = "i32"
    base = "i32" if kind == "observable" else kind
    default = parse_default(default_text, base)
    rng = parse_range(range_text, base)
    if rng is not None and kind in ("bits32", "bits64", "stringlist"):
        sys.exit("attribute %s: a range on a %s step" % (aid, kind))
    if rng is None and kind in ("i32", "u32"):
        kind = "bits32"
    if rng is None and kind in ("u64", "f64"):
        if kind == "f64":
            sys.exit("attribute %s: an f64 default without a range" % aid)
        kind = "bits64"
    if rng is not None and rng[0] == "continuous" and kind in ("i32", "observable", "string"):
        sys.exit("attribute %s: no continuous record for %s" % (aid, kind))
    return Step(int(aid), kind, default, rng, name or enum)


# ---------------------------------------------------------------- bodies


def thermocouple(docs):
    sec = section(docs, "Thermocouple device initializers")
    bodies = {}
    for role, header in (("AITiming", "AI timing initializer"), ("AIChannel", "AI channel initializer"),
                         ("AIDevice", "AI device initializer")):
        m = stated(sec, r"^" + header + r" \((\d+) rows", header)
        rows = table_after(sec[m.end():], "| # | Attribute")
        expect("thermocouple " + role + " rows", len(rows), int(m.group(1)))
        bodies["initializeTQ07" + role] = [make_step(r[1], r[2], r[3], r[4], None) for r in rows]
    return bodies, {0x74B7: ("initializeTQ07AIDevice", "initializeTQ07AITiming", "initializeTQ07AIChannel")}


def label_products(sec):
    """Label -> product numbers, from the table 'Label | Products'."""
    out = {}
    for label, products in table_after(sec, "| Label | Products"):
        out[label] = [int(x, 16) for x in re.findall(r"0x[0-9A-F]+", products)]
    return out


def label_name(label):
    return label.split(",")[0].strip()


def by_model_family(sec, role, list_count, tables_count, leave_out=None):
    """Bodies of one first-share section: the shared list, then the by-model tables.

    leave_out: (labels, row numbers) of tables that have no rows for those numbers."""
    shared = table_after(sec, "| # | Attribute | Type | Default | Range |")
    expect(role + " list", len(shared), list_count)
    labels = label_products(sec)
    expect(role + " tables", len(labels), tables_count)
    cells = {}
    for n in range(2):
        rows = table_after(sec, "| # | Attribute | L", n) if n == 0 else table_after(sec, "| # | Attribute | K")
        header_line = [l for l in sec.split("\n") if l.startswith("| # | Attribute | " + ("L" if n == 0 else "K"))][0]
        cols = [c.strip() for c in header_line.strip()[1:-1].split("|")][2:]
        for r in rows:
            for col, cell in zip(cols, r[2:]):
                cells[(int(r[0]), col)] = (r[1], cell)
    bodies = {}
    for label in labels:
        steps = []
        for r in shared:
            num = int(r[0])
            if leave_out and label in leave_out[0] and num in leave_out[1]:
                if clean(r[3]) == "by model" and by_model_cell(cells[(num, label)][1]) is not None:
                    sys.exit("row %d of %s is set, yet left out" % (num, label))
                continue
            if clean(r[3]) == "by model":
                aid, cell = cells[(num, label)]
                if aid != r[1]:
                    sys.exit("by-model row %d names %s, the list %s" % (num, aid, r[1]))
                dr = by_model_cell(cell)
                if dr is None:
                    continue
                steps.append(make_step(r[1], r[2], dr[0], dr[1], None))
            else:
                steps.append(make_step(r[1], r[2], r[3], r[4], None))
        bodies["initialize%s%s" % (label_name(label), role)] = steps
    return bodies, labels


def first_share_ai(docs):
    bodies = {}
    products = {}
    sec = section(docs, "AI timing initializers of the USB multifunction devices and the K402 to K408 carriers")
    n = int(stated(sec, r"one list of (\d+) attributes", "timing list").group(1))
    t = word_number(stated(sec, r"there are (\w+) tables", "timing tables").group(1))
    m = stated(sec, r"The (\w+) and (\w+) tables have (\d+) rows: they leave out the (\w+) convert-clock rows (\d+) "
               r"to (\d+) of the list \(([\d, ]+)\)", "short tables")
    left = set(range(int(m.group(5)), int(m.group(6)) + 1))
    expect("rows left out", len(left), word_number(m.group(4)))
    timing, tl = by_model_family(sec, "AITiming", n, t, ({m.group(1), m.group(2)}, left))
    shared = {int(r[0]): int(r[1]) for r in table_after(sec, "| # | Attribute | Type | Default | Range |")}
    expect("IDs left out", [shared[k] for k in sorted(left)], [int(x) for x in m.group(7).split(",")])
    short = int(m.group(3))
    full = int(stated(sec, r"The other six tables have all (\d+) rows", "full tables").group(1))
    for name, steps in timing.items():
        expect(name + " rows", len(steps), short if re.search(r"K40[78]", name) else full)
    bodies.update(timing)

    sec = section(docs, "AI channel initializers of the USB multifunction devices and the K402 to K408 carriers")
    n = int(stated(sec, r"one list of (\d+) attributes", "channel list").group(1))
    t = word_number(stated(sec, r"there are (\w+) tables", "channel tables").group(1))
    channel, cl = by_model_family(sec, "AIChannel", n, t)
    every = int(stated(sec, r"every table has all (\d+) rows", "channel rows").group(1))
    for name, steps in channel.items():
        expect(name + " rows", len(steps), every)
    bodies.update(channel)

    sec = section(docs, "AI device initializers of the USB multifunction devices and the K402 to K408 carriers")
    n = int(stated(sec, r"the same (\d+) attributes", "device list").group(1))
    t = word_number(stated(sec, r"there are (\w+) tables", "device tables").group(1))
    shared = table_after(sec, "| # | Attribute | Type | Default | Range |")
    expect("AI device list", len(shared), n)
    dl = label_products(sec)
    expect("AI device tables", len(dl), t)
    header_line = [l for l in sec.split("\n") if l.startswith("| # | Attribute | L501")][0]
    cols = [c.strip() for c in header_line.strip()[1:-1].split("|")][2:]
    cells = {}
    for r in table_after(sec, "| # | Attribute | L501"):
        for col, cell in zip(cols, r[2:]):
            cells[(int(r[0]), col)] = cell
    for label in dl:
        steps = []
        for r in shared:
            if clean(r[3]) == "by model":
                d, rg = by_model_cell(cells[(int(r[0]), label)])
                steps.append(make_step(r[1], r[2], d, rg, None))
            else:
                steps.append(make_step(r[1], r[2], r[3], r[4], None))
        expect(label + " AI device rows", len(steps), n)
        bodies["initialize%sAIDevice" % label_name(label)] = steps

    for labels, role in ((tl, "AITiming"), (cl, "AIChannel"), (dl, "AIDevice")):
        for label, nums in labels.items():
            for p in nums:
                products.setdefault(p, {})[role] = "initialize%s%s" % (label_name(label), role)
    return bodies, products


def multifunction_ao(docs):
    sec = section(docs, "AO initializers of the USB multifunction devices")
    bodies = {}
    for role, header in (("AOTiming", "AO timing initializer"), ("AOChannel", "AO channel initializer"),
                         ("AODevice", "AO device initializer")):
        m = stated(sec, r"^" + header + r" \((\d+) rows", header)
        rows = table_after(sec[m.end():], "| # | Attribute")
        expect("multifunction " + role + " rows", len(rows), int(m.group(1)))
        bodies["initializeMultifunction" + role] = [make_step(r[1], r[2], r[3], r[4], None) for r in rows]
    products_row = table_after(sec, "| Products (product number, display name) |")
    nums = [int(x, 16) for x in re.findall(r"0x[0-9A-F]+", products_row[0][0])]
    expect("multifunction AO products", len(nums), word_number(stated(sec, r"The (\w+) USB multifunction devices",
                                                                         "AO products").group(1)))
    return bodies, {p: {r: "initializeMultifunction" + r for r in ("AOTiming", "AOChannel", "AODevice")}
                    for p in nums}


def product_dependent(sec, header):
    """(step number, column) -> cell of a 'Product-dependent' table with exactly this header."""
    cols = [c.strip() for c in header.strip()[1:-1].split("|")][2:]
    out = {}
    for r in table_after(sec, header, exact=True):
        for col, cell in zip(cols, r[2:]):
            out[(int(r[0]), col)] = (r[1], cell)
    return out, cols


def second_share_steps(shared, cells, column, skip=()):
    steps = []
    for r in shared:
        num = int(r[0])
        if num in skip:
            continue
        name = r[3] if len(r) > 5 else None
        kind, default, rng = r[2], r[-2], r[-1]
        if clean(default) == "by product":
            aid, cell = cells[(num, column)]
            if aid != r[1]:
                sys.exit("product-dependent step %d names %s, the list %s" % (num, aid, r[1]))
            default, rng = by_model_cell(cell)
        steps.append(make_step(r[1], kind, default, rng, name or None))
    return steps


def second_share(docs):
    bodies = {}
    products = {}

    sec = section(docs, "Analog-input timing initializers of the K409 to K414 module carriers")
    shared = table_after(sec, "| Step | ID | Kind | Role | Default | Range |")
    m = stated(sec, r"runs all (\d+) steps; (.*?) run the same list without steps (\d+) to (\d+) .*?, (\d+) steps",
               "timing steps")
    expect("K409 AI timing list", len(shared), int(m.group(1)))
    skip = set(range(int(m.group(3)), int(m.group(4)) + 1))
    cells, cols = product_dependent(sec, "| Step | ID | USB-K409 | USB-K410 | USB-K411 | USB-K412 |")
    names = dict(re.findall(r"`(initialize\w+AITiming)`(?: is the column)? (USB-K4\d\d)\b", sec))
    for body, column in names.items():
        steps = second_share_steps(shared, cells, column, skip if column != "USB-K409" else ())
        expect(body + " steps", len(steps), int(m.group(1)) if column == "USB-K409" else int(m.group(5)))
        bodies[body] = steps
    expect("distinct AI timing bodies", len(names),
           word_number(stated(sec, r"(\w+) distinct AI timing bodies", "timing bodies").group(1)))
    for r in table_after(sec, "| Product number | Name | AI timing body"):
        products.setdefault(int(r[0], 16), {})["AITiming"] = r[2].strip("`")

    sec = section(docs, "Analog-input channel and device initializers of the K409 to K414 module carriers")
    shared = table_after(sec, "| Step | ID | Kind | Role | Default | Range |")
    n = int(stated(sec, r"\((\d+) steps in every channel body", "channel steps").group(1))
    expect("AI channel list", len(shared), n)
    cells, cols = product_dependent(sec, "| Step | ID | USB-K409 | USB-K410 | USB-K411 | USB-K412 | USB-K413 | USB-K414 |")
    m = stated(sec, r"carry the extra words .*?: (\d+) and (\d+) in the record of attribute (\d+), (\d+) and (\d+) "
               r"in that of attribute (\d+)", "extra words")
    extras = {int(m.group(3)): (int(m.group(1)), int(m.group(2))), int(m.group(6)): (int(m.group(4)), int(m.group(5)))}
    channel_names = {}
    for r in table_after(sec, "| Product number | Name | AI channel body"):
        products.setdefault(int(r[0], 16), {})["AIChannel"] = r[2].strip("`")
        products[int(r[0], 16)]["AIDevice"] = r[3].strip("`")
        column = r[1].strip('"')
        channel_names.setdefault(r[2].strip("`"), column)
    for body, column in channel_names.items():
        column = re.sub(r" \(.*\)$", "", column)
        steps = second_share_steps(shared, cells, column)
        for s in steps:
            if s.id in extras and s.range and s.range[0] == "discrete":
                s.range = ("discrete", s.range[1], extras[s.id])
        expect(body + " steps", len(steps), n)
        bodies[body] = steps
    m = stated(sec, r"(\w+) distinct channel bodies and (\w+) distinct device bodies", "channel and device bodies")
    expect("distinct AI channel bodies", len(channel_names), word_number(m.group(1)))

    shared = table_after(sec, "| Step | ID | Kind | Role | Default | Range |", 1)
    n = int(stated(sec, r"\((\d+) steps in both device bodies", "device steps").group(1))
    expect("AI device list", len(shared), n)
    cells, cols = product_dependent(sec, "| Step | ID | USB-K409 | USB-K410 |")
    names = dict(re.findall(r"(USB-K4\d\d) is `(initialize\w+AIDevice)`", sec))
    for column, body in names.items():
        steps = second_share_steps(shared, cells, column)
        expect(body + " steps", len(steps), n)
        bodies[body] = steps
    expect("distinct AI device bodies", len(names), word_number(m.group(2)))

    sec = section(docs, "Analog-output initializers of the K415 to K417 module carriers")
    for role, what, header, count_re in (
            ("AOTiming", "timing", "| Step | ID | USB-K415 | USB-K416 |", r"\((\d+) steps in both timing bodies"),
            ("AOChannel", "channel", "| Step | ID | USB-K415 | USB-K417 |", r"\((\d+) steps in both channel bodies"),
            ("AODevice", "device", None, r"\(`initializeK415AODevice`, (\d+) steps\)")):
        m = stated(sec, count_re, what + " steps")
        shared = table_after(sec[m.end():], "| Step | ID | Kind | Role | Default | Range |")
        n = int(m.group(1))
        expect("AO " + what + " list", len(shared), n)
        if header:
            cells, cols = product_dependent(sec, header)
            names = dict(re.findall(r"(USB-K41\d) is `(initialize\w+" + role + ")`", sec))
        else:
            cells, cols = {}, []
            names = {"USB-K415": "initializeK415AODevice"}
        for column, body in names.items():
            steps = second_share_steps(shared, cells, column)
            expect(body + " steps", len(steps), n)
            bodies[body] = steps
    m = stated(sec, r"(\w+) distinct timing bodies, (\w+) distinct channel bodies and (\w+) device body",
               "AO bodies")
    for role, want in (("AOTiming", m.group(1)), ("AOChannel", m.group(2)), ("AODevice", m.group(3))):
        expect("distinct " + role + " bodies", len([b for b in bodies if b.endswith(role)]), word_number(want))
    for r in table_after(sec, "| Product number | Name | AO timing body"):
        p = products.setdefault(int(r[0], 16), {})
        p["AOTiming"], p["AOChannel"], p["AODevice"] = (c.strip("`") for c in r[2:5])
    return bodies, products


# ---------------------------------------------------------------- counters


def counters(docs):
    sec = section(docs, "C8051 counter attribute initializers")
    table = section(docs, "C8051 counter initializer table")
    services = sections(docs, "Services of Generated attribute initializers")

    slots = {}
    for r in table_after(table, "| Slot | Function | Counter index"):
        slots[int(r[0])] = {"function": r[1].split("`")[1], "index": r[2], "initializes": r[3]}
    expect("counter slots", len(slots), word_number(stated(table, r"(\w+) initializer function pointers, slots",
                                                           "slot count").group(1)))
    selection = {int(r[0]): (r[1].strip("`"), r[2].strip("`")) for r in
                 table_after(table, "| Slot | Counter index 0 | Counter index 1 |")}
    stated(sec, r"the bodies store their values directly, without the observed-value setter", "direct observable")

    # Rows of the slot tables, by slot, in table order.
    rows = {}
    for header in ("| slot | attribute | type | default | range |\n",
                   "| slot | attribute | type | default | range | counter 1 |"):
        for n in range(3):
            try:
                found = table_after(sec, header.strip(), n, exact=True)
            except SystemExit:
                break
            for r in found:
                rows.setdefault(int(r[0]), []).append(r)
    listed = {int(r[0]): [int(x) for x in re.findall(r"\d+", r[3].split(":")[-1])]
              for r in table_after(sec, "| slot | run by | bodies | attributes set |")}
    bodies_count = {int(r[0]): r[2] for r in table_after(sec, "| slot | run by | bodies | attributes set |")}

    bodies = {}
    slot_bodies = {}
    for slot, rs in sorted(rows.items()):
        expect("attributes of counter slot %d" % slot, [int(r[1]) for r in rs], listed[slot])
        two = slot in selection
        expect("bodies of counter slot %d" % slot, "two" if two else "one", bodies_count[slot].split(" ")[0])
        if slot in selection:
            names = selection[slot]
        elif slot == 4:
            names = (slots[4]["function"],)
        elif slot <= 3:
            names = (slots[slot]["function"],)
        else:
            names = (re.search(r"`(\w+)`", slots[slot]["initializes"]).group(1),)
        for counter, name in enumerate(names):
            steps = []
            for r in rs:
                default, rng = r[3], r[4]
                if counter == 1 and len(r) > 5 and r[5]:
                    alt = clean(r[5])
                    if alt.endswith(", same range"):
                        default = alt[: -len(", same range")]
                    elif ", " in alt and re.match(r"^[^,]+, (discrete|continuous|none)", alt):
                        default, rng = alt.split(", ", 1)
                    else:
                        default = alt
                steps.append(make_step(r[1], r[2], default, rng, None, observable_stored_direct=True))
            bodies[name] = steps
        slot_bodies[slot] = names

    # The neighbouring lists name the same attributes per body.
    for sv in services:
        for name, ids in re.findall(r"`(initializeC8051\w+)` \(([\d, ]+)\)", sv):
            expect("attributes of " + name, [s.id for s in bodies[name]], [int(x) for x in ids.split(",")])
        for a, b, ids in re.findall(r"`(initializeC8051\w+Counter0)` / `(initializeC8051\w+Counter1)` \(([\d, ]+)\)",
                                    sv):
            for name in (a, b):
                expect("attributes of " + name, [s.id for s in bodies[name]], [int(x) for x in ids.split(",")])

    names_row = re.findall(r'"([^"]+)"', stated(table, r"The table is a constant array of (\w+) rows, in this order: (.*?)\. ",
                                                "counter rows").group(2))
    expect("counter table rows", len(names_row), word_number(
        stated(table, r"The table is a constant array of (\w+) rows", "counter rows").group(1)))
    return bodies, slots, selection, slot_bodies, names_row


# ---------------------------------------------------------------- dispatch


def dispatch_rows(docs):
    sec = section(docs, "Initializer dispatch, body shape and range records")
    rows = table_after(sec, "| row | product number | product | AI device")
    expect("device-initializer rows", len(rows),
           int(stated(sec, r"constant array of (\d+) rows, in the same order", "dispatch rows").group(1)))
    out = []
    for r in rows:
        expect("row number", int(r[0]), len(out))
        out.append((int(r[1], 16), r[2], r[3] == "yes", r[4] == "yes"))
    return out


def check_services(docs, bodies, products, rows):
    """The neighbouring services list the step counts and 4931 defaults of the second share."""
    sv = [s for s in sections(docs, "Services of Generated attribute initializers") if "rows 18 to 32" in s]
    expect("services with the second share's counts", len(sv), 1)
    sv = sv[0]
    m = stated(sv, r"AI timing with (\d+) attributes for USB-K409 and its DSUB variant and (\d+) for the others",
               "AI timing counts")
    name_of = {num: name for num, name, _, _ in rows}
    for num, roles in products.items():
        if "AITiming" in roles and 18 <= [r[0] for r in rows].index(num) <= 27:
            want = int(m.group(1)) if name_of[num].startswith("USB-K409") else int(m.group(2))
            expect(name_of[num] + " AI timing steps", len(bodies[roles["AITiming"]]), want)
    for role, pattern in (("AIChannel", r"AI channel with (\d+)"), ("AIDevice", r"AI device with (\d+)"),
                          ("AOTiming", r"AO timing with (\d+)"), ("AOChannel", r"AO channel with (\d+)"),
                          ("AODevice", r"AO device with (\d+)")):
        want = int(stated(sv, pattern, role).group(1))
        for i in range(18, 33):
            body = products.get(rows[i][0], {}).get(role)
            if body:
                expect(rows[i][1] + " " + role + " steps", len(bodies[body]), want)
    for text, names in re.findall(r'"([\d.]+MHzTimebase)" for ((?:USB-K4\d\d\w*(?:, | and )?)+)', sv):
        for name in re.findall(r"USB-K4\d\d\w*", names):
            num = [r[0] for r in rows if r[1] == name][0]
            step = bodies[products[num]["AITiming"]][0]
            expect(name + " 4931 default", (step.id, step.default), (4931, text))


# ---------------------------------------------------------------- C output


def c_double(t):
    if t == "inf":
        return "kInfinity"
    if t == "-inf":
        return "-kInfinity"
    return t if re.search(r"[.e]", t) else t + ".0"


def c_u16(s):
    return 'u"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


RECORD = {
    ("discrete", "string"): ("DiscreteString", "const char16_t*", "tDiscreteRangeFlyweight<const char16_t*>"),
    ("discrete", "i32"): ("DiscreteI32", "std::int32_t", "tDiscreteRangeFlyweight<std::int32_t>"),
    ("discrete", "observable"): ("DiscreteI32", "std::int32_t", "tDiscreteRangeFlyweight<std::int32_t>"),
    ("discrete", "u32"): ("DiscreteU32", "std::uint32_t", "tDiscreteRangeFlyweight<std::uint32_t>"),
    ("discrete", "u64"): ("DiscreteU64", "std::uint64_t", "tDiscreteRangeFlyweight<std::uint64_t>"),
    ("discrete", "f64"): ("DiscreteF64", "double", "tDiscreteRangeFlyweight<double>"),
    ("continuous", "u32"): ("ContinuousU32", "std::uint32_t", "tContinuousRangeFlyweight<std::uint32_t>"),
    ("continuous", "u64"): ("ContinuousU64", "std::uint64_t", "tContinuousRangeFlyweight<std::uint64_t>"),
    ("continuous", "f64"): ("ContinuousF64", "double", "tContinuousRangeFlyweight<double>"),
}


def c_value(t, ctype):
    if ctype == "double":
        return c_double(t)
    if ctype == "const char16_t*":
        return c_u16(t)
    v = int(t)
    if ctype == "std::int32_t":
        if not -2**31 <= v < 2**31:
            sys.exit("i32 out of range: " + t)
        return str(v)
    if v < 0 or v >= 2 ** (32 if ctype == "std::uint32_t" else 64):
        sys.exit("unsigned out of range: " + t)
    return str(v) + ("u" if ctype == "std::uint32_t" else "ull")


class Records:
    def __init__(self):
        self.lines = []
        self.seen = {}
        self.count = {}

    def record(self, step):
        form = step.range[0]
        prefix, ctype, rtype = RECORD[(form, step.kind)]
        if form == "discrete":
            values = ", ".join(c_value(v, ctype) for v in step.range[1])
            key = (rtype, values, step.range[2])
        else:
            key = (rtype, c_value(step.range[1], ctype), c_value(step.range[2], ctype))
        if key in self.seen:
            return self.seen[key]
        n = self.count.get(prefix, 0)
        self.count[prefix] = n + 1
        name = "k%sRange%d" % (prefix, n)
        if form == "discrete":
            self.lines.append("constexpr %s k%sValues%d[] = {%s};" % (ctype, prefix, n, values))
            self.lines.append("constexpr nArbo200::%s %s = {.values = k%sValues%d, .count = %du, .digits = 0u, "
                              ".extra1 = %du, .extra2 = %du};"
                              % (rtype, name, prefix, n, len(step.range[1]), step.range[2][0], step.range[2][1]))
        else:
            self.lines.append("constexpr nArbo200::%s %s = {.minimum = %s, .maximum = %s, .digits = 0u};"
                              % (rtype, name, key[1], key[2]))
        self.seen[key] = name
        return name


KIND = {"bits32": "kBits32", "bits64": "kBits64", "i32": "kI32", "u32": "kU32", "u64": "kU64", "f64": "kF64",
        "string": "kString", "stringlist": "kStringList", "observable": "kObservableI32"}


def c_step(step, records):
    parts = [".id = %d" % step.id, ".kind = tStepKind::%s" % KIND[step.kind]]
    if step.kind in ("bits32", "i32", "u32", "observable"):
        v = int(step.default)
        if step.kind in ("i32", "observable") or (step.kind == "bits32" and v < 0):
            if not -2**31 <= v < 2**31:
                sys.exit("i32 default out of range: %s" % step.default)
        elif not 0 <= v < 2**32:
            sys.exit("u32 default out of range: %s" % step.default)
        parts.append(".integer = %d" % v)
    elif step.kind in ("bits64", "u64"):
        v = int(step.default)
        if not 0 <= v < 2**64:
            sys.exit("u64 default out of range: %s" % step.default)
        parts.append(".integer = %d" % v)
    elif step.kind == "f64":
        parts.append(".real = %s" % c_double(step.default))
    elif step.kind == "string":
        parts.append(".text = %s" % c_u16(step.default))
    if step.range is not None:
        parts.append(".range = &%s" % records.record(step))
    line = "    {" + ", ".join(parts) + "},"
    if step.name:
        line += "  // " + step.name
    return line


ROLES = ("AIDevice", "AITiming", "AIChannel", "AODevice", "AOTiming", "AOChannel")


def main():
    args = sys.argv[1:]
    check = "--check" in args
    docs = load([a for a in args if a != "--check"])
    if not docs:
        sys.exit(__doc__)
    bodies = {}
    products = {}
    b, p = thermocouple(docs)
    bodies.update(b)
    products[0x74B7] = dict(zip(("AIDevice", "AITiming", "AIChannel"), p[0x74B7]))
    for fn in (first_share_ai, multifunction_ao, second_share):
        b, p = fn(docs)
        for name in b:
            if name in bodies:
                sys.exit("body twice: " + name)
        bodies.update(b)
        for num, roles in p.items():
            products.setdefault(num, {}).update(roles)
    rows = dispatch_rows(docs)
    check_services(docs, bodies, products, rows)
    for num, name, ai, ao in rows:
        roles = products.get(num, {})
        expect(name + " AI roles", sorted(r for r in roles if r.startswith("AI")),
               sorted(ROLES[:3]) if ai else [])
        expect(name + " AO roles", sorted(r for r in roles if r.startswith("AO")),
               sorted(ROLES[3:]) if ao else [])
    expect("products with bodies", sorted(products), sorted(num for num, _, ai, ao in rows if ai or ao))
    device_bodies = sorted(bodies)
    cbodies, slots, selection, slot_bodies, counter_names = counters(docs)
    bodies.update(cbodies)

    records = Records()
    body_lines = []
    for name in device_bodies + list(cbodies):
        body_lines.append("constexpr tAttributeStep k%sSteps[] = {" % name[len("initialize"):])
        for s in bodies[name]:
            body_lines.append(c_step(s, records))
        body_lines.append("};")
        body_lines.append("")

    out = ["// Generated by tools/gen-initializers.py; do not edit by hand.",
           "// The per-device attribute initializers: range records, one step list per",
           "// body, the device-initializer table and the C8051 counter table.",
           '#include "initializers/generated/initializerBodies.h"',
           "",
           "#include <cstdint>",
           "#include <limits>",
           "",
           '#include "initializers/c8051CounterInitializers.h"',
           '#include "initializers/initializerDispatch.h"',
           '#include "initializers/initializerSteps.h"',
           '#include "nArbo200/ranges.h"',
           "",
           "namespace nHoldex100 {",
           "",
           "namespace {",
           "",
           "// constexpr, so the infinite bounds hold before any static initialiser runs.",
           "constexpr double kInfinity = std::numeric_limits<double>::infinity();",
           ""]
    out += records.lines
    out.append("")
    out += body_lines
    out.append("}  // namespace")
    out.append("")
    for name in device_bodies + list(cbodies):
        out.append("void %s(nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) {" % name)
        out.append("  runAttributeSteps(k%sSteps, provider, status);" % name[len("initialize"):])
        out.append("}")
    out.append("")
    # Counter slots.
    slot_fns = []
    for slot in sorted(slots):
        fn = slots[slot]["function"]
        if slot <= 3:
            slot_fns.append(fn)
            continue
        slot_fns.append(fn)
        if slot == 4:
            # A body of its own that takes the counter index.
            out.append("void %s(std::uint32_t, nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) {"
                       % fn)
            out.append("  runAttributeSteps(k%sSteps, provider, status);" % fn[len("initialize"):])
            out.append("}")
            continue
        if slot in selection:
            out.append("void %s(std::uint32_t counter, nArbo200::iAttributeProvider& provider, "
                       "nWenda100::tStatus2& status) {" % fn)
            out.append("  if (counter == 0) %s(provider, status);" % selection[slot][0])
            out.append("  else if (counter == 1) %s(provider, status);" % selection[slot][1])
            out.append("}")
        else:
            out.append("void %s(std::uint32_t, nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) {"
                       % fn)
            out.append("  %s(provider, status);" % slot_bodies[slot][0])
            out.append("}")
    out.append("")
    out.append("const tC8051CounterInitializerEntry kC8051CounterInitializerTable[kC8051CounterInitializerRowCount] = {")
    for name in counter_names:
        out.append("    {.productName = \"%s\"," % name)
        out.append("     .device = {%s}," % ", ".join(slot_fns[:4]))
        out.append("     .counter = {%s}}," % ", ".join(slot_fns[4:]))
    out.append("};")
    out.append("")
    out.append("const tDeviceInitializerEntry kDeviceInitializerTable[kDeviceInitializerRowCount] = {")
    for num, name, ai, ao in rows:
        roles = products.get(num, {})
        fields = ", ".join(".%s = %s" % (r[:2].lower() + r[2:], roles.get(r, "nullptr")) for r in ROLES)
        out.append("    {.productNumber = 0x%04Xu, %s},  // %s" % (num, fields, name))
    out.append("};")
    out.append("")
    out.append("const tInitializerBodyEntry kInitializerBodies[kInitializerBodyCount] = {")
    for name in device_bodies + list(cbodies):
        out.append('    {"%s", %s, k%sSteps, %du},' % (name, name, name[len("initialize"):], len(bodies[name])))
    out.append("};")
    out.append("")
    out.append("}  // namespace nHoldex100")

    hdr = ["#pragma once",
           "// The generated per-device initializer bodies, one function per role and",
           "// variant. Generated by tools/gen-initializers.py; do not edit by hand.",
           "#include <cstdint>",
           "",
           '#include "initializers/initializerSteps.h"',
           '#include "nArbo200/iAttributeProvider.h"',
           '#include "nWenda100/status.h"',
           "",
           "namespace nHoldex100 {",
           ""]
    for name in device_bodies + list(cbodies):
        hdr.append("void %s(nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status);" % name)
    hdr.append("")
    for slot in sorted(slots):
        if slot >= 4:
            hdr.append("void %s(std::uint32_t counter, nArbo200::iAttributeProvider& provider, "
                       "nWenda100::tStatus2& status);" % slots[slot]["function"])
    hdr.append("")
    hdr.append("// Every body by name, with its steps, for listings and tests.")
    hdr.append("struct tInitializerBodyEntry {")
    hdr.append("  const char* name;")
    hdr.append("  void (*initializer)(nArbo200::iAttributeProvider&, nWenda100::tStatus2&);")
    hdr.append("  const tAttributeStep* steps;")
    hdr.append("  std::uint32_t stepCount;")
    hdr.append("};")
    hdr.append("inline constexpr std::uint32_t kInitializerBodyCount = %d;" % (len(device_bodies) + len(cbodies)))
    hdr.append("extern const tInitializerBodyEntry kInitializerBodies[kInitializerBodyCount];")
    hdr.append("")
    hdr.append("}  // namespace nHoldex100")

    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    gen = os.path.join(root, "initializers", "generated")
    files = {"initializerTables.cpp": "\n".join(out) + "\n", "initializerBodies.h": "\n".join(hdr) + "\n"}
    if check:
        stale = [n for n, text in files.items()
                 if not os.path.exists(os.path.join(gen, n)) or open(os.path.join(gen, n)).read() != text]
        if stale:
            sys.exit("out of date: " + ", ".join(stale))
        return
    os.makedirs(gen, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(gen, name), "w") as f:
            f.write(text)
    print("%d bodies, %d range records, %d dispatch rows, %d counter rows"
          % (len(bodies), len(records.seen), len(rows), len(counter_names)), file=sys.stderr)


if __name__ == "__main__":
    main()
