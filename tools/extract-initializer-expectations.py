#!/usr/bin/env python3
"""Writes the initializer tests' expectations straight from the design text.

Usage: tools/extract-initializer-expectations.py DOC.md [DOC.md ...] > tests/initializers/data/initializerExpectations.json

A second reading of the step tables, independent of tools/gen-initializers.py:
every markdown table of a section is read into header-keyed rows, and each
body's steps are the shared rows with the by-model or by-product cells put
in. Values stay decimal text; the tests turn them into doubles themselves.
"""

import json
import re
import sys

import designText

FINITE_MAX = "1.7976931348623157e+308"
SMALLEST_NORMAL = "2.2250738585072014e-308"


def section_titled(docs, title):
    hits = [t for doc in docs for t in designText.sections(doc, title)]
    if len(hits) != 1:
        raise SystemExit("section %r: %d hits" % (title, len(hits)))
    return hits[0]


def tables(text):
    """Every table as (header cells, list of dicts)."""
    out = []
    block = []
    for line in text.split("\n") + [""]:
        if line.startswith("|"):
            block.append(line)
            continue
        if len(block) >= 2:
            split = [[c.strip() for c in b.strip().strip("|").split("|")] for b in block]
            head = split[0]
            out.append((head, [dict(zip(head, r)) for r in split[2:]]))
        block = []
    return out


def table(text, *columns):
    found = [rows for head, rows in tables(text) if head[:len(columns)] == list(columns)]
    if len(found) != 1:
        raise SystemExit("table %r: %d hits" % (columns, len(found)))
    return found[0]


def tables_with(text, *columns):
    return [rows for head, rows in tables(text) if head[:len(columns)] == list(columns)]


def dec(text):
    t = text.replace("\u2212", "-").strip()
    aliases = {"max": FINITE_MAX, "+max": FINITE_MAX, "-max": "-" + FINITE_MAX, "tiny": SMALLEST_NORMAL,
               "min normal": SMALLEST_NORMAL, "+infinity": "inf", "-infinity": "-inf"}
    t = aliases.get(t, t)
    float(t)
    return t


def text_value(t):
    t = t.strip()
    return "" if t == "empty" else t.strip('"')


def value_type(kind):
    k = kind.replace("`", "").strip()
    if k.startswith("enum"):
        return "i32"
    return {"i32": "i32", "u32": "u32", "u64": "u64", "f64": "f64", "string": "string", "string list": "stringlist",
            "observable i32": "observable", "i32, observable": "observable", "32-bit": "u32", "64-bit": "u64",
            "32-bit/i32": "i32", "32-bit/u32": "u32"}[k]


def range_of(cell, vtype):
    c = cell.replace("\u2212", "-").strip()
    c = c.replace(" (USB-K409 only)", "")
    if c.startswith("range "):
        c = c[len("range "):]
    if c in ("—", "none", ""):
        return None
    extra = [0, 0]
    m = re.search(r"extra words \((\d+), (\d+)\)", c)
    if m:
        extra = [int(m.group(1)), int(m.group(2))]
        c = c[:m.start()].rstrip(", ")
    for word in ("discrete ", "continuous "):
        if c.startswith(word):
            c = c[len(word):]
    rtype = "i32" if vtype == "observable" else vtype
    if c == "finite":
        return {"form": "continuous", "type": rtype, "min": "-" + FINITE_MAX, "max": FINITE_MAX}
    if c[0] == "{":
        items = [i.strip() for i in c[1:-1].split(",")]
        vals = [text_value(i) for i in items] if vtype == "string" else [dec(i) for i in items]
        return {"form": "discrete", "type": rtype, "values": vals, "extra": extra}
    lo, hi = c[1:-1].split(", ")
    return {"form": "continuous", "type": rtype, "min": dec(lo), "max": dec(hi)}


def step(aid, kind, default, rng):
    vt = value_type(kind)
    if vt == "stringlist":
        d = None
    elif vt == "string":
        d = text_value(default)
    else:
        d = dec(default)
    return {"id": int(aid), "type": vt, "default": d, "range": range_of(rng, vt)}


def split_cell(cell):
    c = cell.strip()
    if c == "not set":
        return None
    d, r = c.split(";", 1)
    return d.strip(), r.strip()


def first_share(docs, bodies, roles):
    sec = section_titled(docs, "Thermocouple device initializers")
    for role, header in (("AITiming", "AI timing initializer"), ("AIChannel", "AI channel initializer"),
                         ("AIDevice", "AI device initializer")):
        chunk = re.split(r"(?m)^" + header + r" \(\d+ rows", sec, maxsplit=1)[1]
        rows = tables_with(chunk, "#", "Attribute")[0]
        bodies["TQ07 " + role] = [step(r["Attribute"], r["Type"], r["Default"], r["Range"]) for r in rows]
        roles.setdefault(0x74B7, {})[role] = "TQ07 " + role

    for title, role in (("AI timing initializers of the USB multifunction devices and the K402 to K408 carriers",
                         "AITiming"),
                        ("AI channel initializers of the USB multifunction devices and the K402 to K408 carriers",
                         "AIChannel"),
                        ("AI device initializers of the USB multifunction devices and the K402 to K408 carriers",
                         "AIDevice")):
        sec = section_titled(docs, title)
        base = table(sec, "#", "Attribute", "Type", "Default", "Range")
        model = {}
        for rows in tables_with(sec, "#", "Attribute"):
            for r in rows:
                for k, v in r.items():
                    if k not in ("#", "Attribute", "Type", "Default", "Range"):
                        model[(r["#"], k)] = v
        dropped = set()
        m = re.search(r"leave out the twelve convert-clock rows (\d+) to (\d+)", sec)
        if m:
            dropped = {str(i) for i in range(int(m.group(1)), int(m.group(2)) + 1)}
        for r in table(sec, "Label", "Products (product number, display name)"):
            label = r["Label"]
            steps = []
            for b in base:
                if b["Default"] == "by model":
                    dr = split_cell(model[(b["#"], label)])
                    if dr is None:
                        continue
                    if m and label in ("K407A", "K408") and b["#"] in dropped:
                        continue
                    steps.append(step(b["Attribute"], b["Type"], dr[0], dr[1]))
                else:
                    if m and label in ("K407A", "K408") and b["#"] in dropped:
                        continue
                    steps.append(step(b["Attribute"], b["Type"], b["Default"], b["Range"]))
            name = label + " " + role
            bodies[name] = steps
            for pn in re.findall(r"0x([0-9A-F]{4})", r["Products (product number, display name)"]):
                roles.setdefault(int(pn, 16), {})[role] = name

    sec = section_titled(docs, "AO initializers of the USB multifunction devices")
    for role, header in (("AOTiming", "AO timing initializer"), ("AOChannel", "AO channel initializer"),
                         ("AODevice", "AO device initializer")):
        chunk = re.split(r"(?m)^" + header + r" \(\d+ rows", sec, maxsplit=1)[1]
        rows = tables_with(chunk, "#", "Attribute")[0]
        bodies["Multifunction " + role] = [step(r["Attribute"], r["Type"], r["Default"], r["Range"]) for r in rows]
    prods = table(sec, "Products (product number, display name)")[0]["Products (product number, display name)"]
    for pn in re.findall(r"0x([0-9A-F]{4})", prods):
        for role in ("AOTiming", "AOChannel", "AODevice"):
            roles.setdefault(int(pn, 16), {})[role] = "Multifunction " + role


def second_share(docs, bodies, roles):
    # AI timing: the K409 list, the others without the convert-clock steps.
    sec = section_titled(docs, "Analog-input timing initializers of the K409 to K414 module carriers")
    base = table(sec, "Step", "ID", "Kind", "Role", "Default", "Range")
    byp = {(r["Step"], k): v for r in table(sec, "Step", "ID", "USB-K409") for k, v in r.items()}
    m = re.search(r"without steps (\d+) to (\d+)", sec)
    skip = set(range(int(m.group(1)), int(m.group(2)) + 1))
    for col, body in (("USB-K409", "initializeK409AITiming"), ("USB-K410", "initializeK410AITiming"),
                      ("USB-K411", "initializeK411AITiming"), ("USB-K412", "initializeK412AITiming")):
        steps = []
        for b in base:
            if col != "USB-K409" and int(b["Step"]) in skip:
                continue
            d, r = (split_cell(byp[(b["Step"], col)]) if b["Default"] == "by product" else (b["Default"], b["Range"]))
            steps.append(step(b["ID"], b["Kind"], d, r))
        bodies[body] = steps
    for r in table(sec, "Product number", "Name", "AI timing body"):
        roles.setdefault(int(r["Product number"], 16), {})["AITiming"] = r["AI timing body"].strip("`")

    sec = section_titled(docs, "Analog-input channel and device initializers of the K409 to K414 module carriers")
    channel_base, device_base = tables_with(sec, "Step", "ID", "Kind", "Role", "Default", "Range")
    wide = [rows for head, rows in tables(sec) if head[:3] == ["Step", "ID", "USB-K409"] and len(head) == 8][0]
    narrow = [rows for head, rows in tables(sec) if head[:3] == ["Step", "ID", "USB-K409"] and len(head) == 4][0]
    for base, byp_rows, columns, suffix in (
            (channel_base, wide, ["USB-K409", "USB-K410", "USB-K411", "USB-K412", "USB-K413", "USB-K414"], "AIChannel"),
            (device_base, narrow, ["USB-K409", "USB-K410"], "AIDevice")):
        byp = {(r["Step"], k): v for r in byp_rows for k, v in r.items()}
        for col in columns:
            steps = []
            for b in base:
                d, r = (split_cell(byp[(b["Step"], col)]) if b["Default"] == "by product"
                        else (b["Default"], b["Range"]))
                s = step(b["ID"], b["Kind"], d, r)
                if suffix == "AIChannel" and s["range"] and s["range"]["form"] == "discrete":
                    if s["id"] == 6166:
                        s["range"]["extra"] = [1, 2]
                    elif s["id"] == 6165:
                        s["range"]["extra"] = [2, 1]
                steps.append(s)
            bodies["initialize" + col[4:] + suffix] = steps
    for r in table(sec, "Product number", "Name", "AI channel body"):
        p = roles.setdefault(int(r["Product number"], 16), {})
        p["AIChannel"] = r["AI channel body"].strip("`")
        p["AIDevice"] = r["AI device body"].strip("`")

    sec = section_titled(docs, "Analog-output initializers of the K415 to K417 module carriers")
    t_base, c_base, d_base = tables_with(sec, "Step", "ID", "Kind", "Role", "Default", "Range")
    for base, header, columns, suffix in ((t_base, "USB-K416", ["USB-K415", "USB-K416"], "AOTiming"),
                                          (c_base, "USB-K417", ["USB-K415", "USB-K417"], "AOChannel"),
                                          (d_base, None, ["USB-K415"], "AODevice")):
        byp = {}
        if header:
            rows = [rows for head, rows in tables(sec) if head == ["Step", "ID", "USB-K415", header]][0]
            byp = {(r["Step"], k): v for r in rows for k, v in r.items()}
        for col in columns:
            steps = []
            for b in base:
                d, r = (split_cell(byp[(b["Step"], col)]) if b["Default"] == "by product"
                        else (b["Default"], b["Range"]))
                steps.append(step(b["ID"], b["Kind"], d, r))
            bodies["initialize" + col[4:] + suffix] = steps
    for r in table(sec, "Product number", "Name", "AO timing body"):
        p = roles.setdefault(int(r["Product number"], 16), {})
        for role in ("AOTiming", "AOChannel", "AODevice"):
            p[role] = r[role[:2] + " " + role[2:].lower() + " body"].strip("`")


def counter_share(docs, bodies):
    sec = section_titled(docs, "C8051 counter attribute initializers")
    tab = section_titled(docs, "C8051 counter initializer table")
    slots = table(tab, "Slot", "Function", "Counter index", "Initializes", "Run by")
    pairs = {r["Slot"]: (r["Counter index 0"].strip("`"), r["Counter index 1"].strip("`"))
             for r in table(tab, "Slot", "Counter index 0", "Counter index 1")}
    rows = []
    for head, rs in tables(sec):
        if head[:5] == ["slot", "attribute", "type", "default", "range"]:
            rows += rs
    out = []
    for s in slots:
        n = s["Slot"]
        own = [r for r in rows if r["slot"] == n]
        if n in pairs:
            names = list(pairs[n])
        else:
            inner = re.findall(r"`(\w+)`", s["Initializes"])
            names = [inner[0] if inner and n not in ("0", "1", "2", "3", "4") else re.search(r"`(\w+)`", s["Function"]).group(1)]
        for i, name in enumerate(names):
            steps = []
            for r in own:
                d, rg = r["default"], r["range"]
                alt = r.get("counter 1", "")
                if i == 1 and alt:
                    if alt.endswith("same range"):
                        d = alt.split(",")[0]
                    elif re.search(r", (discrete|continuous)", alt):
                        d, rg = alt.split(", ", 1)
                    else:
                        d = alt
                kind = r["type"]
                if d.strip() == '[""]':
                    d = "one empty string"
                steps.append(step(r["attribute"], kind, d, rg))
            bodies[name] = steps
        out.append({"slot": int(n), "function": re.search(r"`(\w+)`", s["Function"]).group(1), "bodies": names})
    names = re.findall(r'"([^"]+)"', re.search(r"in this order: (.*?)\. Both", tab).group(1))
    return out, names


def main():
    docs = [open(p, encoding="utf-8").read() for p in sys.argv[1:]]
    bodies, roles = {}, {}
    first_share(docs, bodies, roles)
    second_share(docs, bodies, roles)
    slots, counter_products = counter_share(docs, bodies)
    sec = section_titled(docs, "Initializer dispatch, body shape and range records")
    dispatch = []
    for r in table(sec, "row", "product number", "product"):
        pn = int(r["product number"], 16)
        got = roles.get(pn, {})
        dispatch.append({"productNumber": pn, "product": r["product"],
                         **{k[:2].lower() + k[2:]: got.get(k) for k in
                            ("AIDevice", "AITiming", "AIChannel", "AODevice", "AOTiming", "AOChannel")}})
    json.dump({"bodies": bodies, "dispatch": dispatch, "counterSlots": slots, "counterProducts": counter_products},
              sys.stdout, indent=1, sort_keys=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
