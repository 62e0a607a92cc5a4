#!/usr/bin/env python3
"""Writes the range initializer classes' and sensor-channel bodies' test
expectations straight from the design text.

Usage: tools/extract-sensor-expectations.py DOC.md > tests/initializers/data/sensorExpectations.json

A second reading, independent of tools/gen-accessory-initializers.py and
tools/gen-sensor-channel-initializers.py: each table is read into
header-keyed rows, each class's steps are picked from the table that the
paragraph before it names. Values stay decimal text. Fails unless 24 classes
and 17 sensor-channel rows come out.
"""

import json
import re
import sys

import designText

MAX = "1.7976931348623157e+308"
CHANNEL_CLASSES, SENSOR_CLASSES, MODULE_CLASSES, SENSOR_ROWS = 13, 5, 6, 17


def section(doc, title):
    hits = designText.sections(doc, title)
    if len(hits) != 1:
        raise SystemExit("section %r: %d hits" % (title, len(hits)))
    return hits[0]


def tables(text):
    """Every table as (paragraph before it, header, rows as dicts)."""
    out, block, before, last = [], [], "", ""
    for line in text.split("\n") + [""]:
        if line.startswith("|"):
            if not block:
                before = last
            block.append(line)
            continue
        if len(block) >= 2:
            cells = [[c.strip() for c in b.strip().strip("|").split("|")] for b in block]
            out.append((before, cells[0], [dict(zip(cells[0], r)) for r in cells[2:]]))
        block = []
        if line.strip():
            last = line
    return out


def number(text):
    t = text.strip().replace("\u2212", "-")
    t = {"max": MAX, "-max": "-" + MAX, "+infinity": "inf"}.get(t, t)
    float(t)
    return t


def string(text):
    t = text.strip()
    if t == "empty":
        return ""
    if not (t.startswith('"') and t.endswith('"')):
        raise SystemExit("not a string: %r" % text)
    return t[1:-1]


def value(text, kind):
    return string(text) if kind == "string" else number(text)


def types_of(prose):
    """Attribute types from a sentence "A, B are f64; C is the enumeration ..."."""
    sentence = next(s for s in prose.split("\n") if " are f64" in s)
    f64, rest = sentence.split(" are f64", 1)
    kinds = {int(i): "f64" for i in re.findall(r"\b\d{3,5}\b", f64.split(":", 1)[-1])}
    for clause in rest.split(";"):
        for aid, what in re.findall(r"\b(\d{3,5}) (is [^,;]*|`[^`]*`)", clause):
            kinds[int(aid)] = "string" if "wide string" in what else "i32"
    return kinds


def discrete(values, kind, digits=0):
    return {"form": "discrete", "type": kind, "values": values, "digits": digits, "extra": [0, 0]}


def range_cell(cell, kind, default):
    """'discrete {..}', 'continuous [a, b]', with 'p N' or 'digits word N'; 'none ...' gives null."""
    c = cell.strip()
    if c.startswith("none"):
        return None
    digits = 0
    m = re.search(r",? (?:p|digits word) (\d+)$", c)
    if m:
        digits, c = int(m.group(1)), c[:m.start()]
    if c.startswith("discrete {"):
        inner = c[len("discrete {"):-1]
        if inner in ("the default", "the same string"):
            return discrete([default], kind, digits)
        return discrete([value(v, kind) for v in inner.split(",")], kind, digits)
    m = re.fullmatch(r"continuous \[([^,]+), ([^\]]+)\]", c)
    if not m:
        raise SystemExit("range not understood: %r" % cell)
    return {"form": "continuous", "type": kind, "min": number(m.group(1)), "max": number(m.group(2)),
            "digits": digits}


def channel_classes(doc):
    sec = section(doc, "Accessory channel range initializer classes")
    rows = next(r for _, h, r in tables(sec) if h[0] == "class" and len(h) == 5)
    kinds = {6432: "string", 6385: "i32", 6436: "string", 7506: "i32"}
    out = {}
    for row in rows:
        steps = []
        for head in list(row)[1:]:
            aid = int(head.split()[0])
            default, rng = [p.strip() for p in row[head].split(",", 1)]
            kind = kinds[aid]
            d = value(default, kind)
            if rng == "no range":
                r = None
            elif rng == "{the same}":
                r = discrete([d], kind)
            else:
                r = discrete([value(rng.strip("{}"), kind)], kind)
            steps.append({"id": aid, "type": kind, "default": d, "range": r})
        out[row["class"].strip("`")] = steps
    if len(out) != CHANNEL_CLASSES:
        raise SystemExit("channel classes: %d" % len(out))
    return out


def sensor_classes(doc, title, count):
    sec = section(doc, title)
    kinds = types_of(sec)
    found = tables(sec)
    out = {}
    listed = [r["class"].strip("`") for _, h, r2 in found if h[0] == "class" for r in r2]
    for before, head, rows in found:
        if head[0] != "attribute":
            continue
        names = re.findall(r"`(nHoldex100::[^`]+)`", before)
        if not names and "K404, K408, K405" in before:
            names = [next(n for n in listed if key in n) for key in ("K404CJ", "K408CJ", "K405CJ")]
        for i, name in enumerate(names):
            steps = []
            for row in rows:
                aid = int(row["attribute"])
                kind = kinds[aid]
                default = row[head[1]]
                if " / " in default:
                    default = default.split(" / ")[i]
                d = value(default, kind)
                rng = row["range"]
                if " for " in rng:  # per-class ranges: "[..] p 12 for K404 and K408; [..] p 12 for K405"
                    key = re.search(r"K\d{3}", name).group(0)
                    rng = next(p.split(" for ")[0].strip() for p in rng.split(";") if key in p.split(" for ")[1])
                    if not rng.startswith("continuous"):
                        rng = "continuous " + rng
                steps.append({"id": aid, "type": kind, "default": d, "range": range_cell(rng, kind, d)})
            out[name] = steps
    if len(out) != count:
        raise SystemExit("%s: %d classes" % (title, len(out)))
    return out


def sensor_rows(doc):
    sec = section(doc, "Sensor-channel initializers")
    found = tables(sec)
    order = next(r for _, h, r in found if h[0] == "order")
    kinds = {}
    for row in order:
        t = row["type"].strip("`")
        kinds[int(row["attribute"])] = "f64" if t == "f64" else "string" if t == "wide string" else "i32"
    rows = next(r for _, h, r in found if h[0] == "row")
    by_row = {}
    for row in rows:
        first, _, last = row["row"].partition(" to ")
        numbers = range(int(first), int(last or first) + 1)
        for k, n in enumerate(numbers):
            steps = {}
            for head in list(row)[1:]:
                aid = int(head.split()[0])
                kind = kinds[aid]
                cell = row[head]
                if "{" in cell or "same as row" in cell:
                    default, rng = [p.strip() for p in cell.split(",", 1)]
                    if rng.startswith("same as row "):
                        r = steps_of(by_row[int(rng.split()[-1])], aid)["range"]
                    else:
                        r = discrete([value(v, kind) for v in rng.strip("{}").split(",")], kind)
                    d = value(default, kind)
                else:
                    values = [v.strip() for v in re.sub(r" \(row .*\)$", "", cell).split(",")]
                    d = value(values[k] if len(values) > 1 else values[0], kind)
                    r = discrete([d], kind)
                steps[aid] = {"id": aid, "type": kind, "default": d, "range": r}
            steps[6168] = {"id": 6168, "type": "f64", "default": "1.0",
                           "range": {"form": "continuous", "type": "f64", "min": "-" + MAX, "max": MAX, "digits": 0}}
            by_row[n] = [steps[int(r["attribute"])] for r in order]
    if sorted(by_row) != list(range(SENSOR_ROWS)):
        raise SystemExit("sensor-channel rows: %s" % sorted(by_row))
    return [by_row[n] for n in range(SENSOR_ROWS)]


def steps_of(steps, aid):
    return next(s for s in steps if s["id"] == aid)


def main():
    doc = open(sys.argv[1], encoding="utf-8").read()
    classes = channel_classes(doc)
    classes.update(sensor_classes(doc, "Accessory cold-junction sensor range initializer classes", SENSOR_CLASSES))
    classes.update(sensor_classes(doc, "Module sensor range initializer classes", MODULE_CLASSES))
    if len(classes) != CHANNEL_CLASSES + SENSOR_CLASSES + MODULE_CLASSES:
        raise SystemExit("classes: %d" % len(classes))
    json.dump({"classes": classes, "sensorChannels": sensor_rows(doc)}, sys.stdout, indent=1, sort_keys=True)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
