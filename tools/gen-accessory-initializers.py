#!/usr/bin/env python3
"""Writes initializers/generated/accessoryChannelInitializers.cpp from the
design documents: the accessory channel range initializer classes, one
step table per class, each class registered under its own name.

Usage: tools/gen-accessory-initializers.py DOC.md > initializers/generated/accessoryChannelInitializers.cpp

Fails when the table does not hold the 13 classes of the class list, in
the same order, or a cell is not understood.
"""

import re
import sys

TITLE = "Accessory channel range initializer classes"
SENSOR_TITLE = "Accessory cold-junction sensor range initializer classes"
CLASS_COUNT = 13
SENSOR_CLASS_COUNT = 5
MAX = "1.7976931348623157e+308"
# Attribute order of every body, and the kind of each.
ATTRIBUTES = [(6432, "string"), (6385, "i32"), (6436, "string"), (7506, "i32")]


def fail(message):
    sys.exit("gen-accessory-initializers: " + message)


def section(text, title):
    headings = list(re.finditer(r"^(#+) (.*?)\s*$", text, re.M))
    for i, m in enumerate(headings):
        if m.group(2) != title and not m.group(2).endswith(": " + title):
            continue
        end = len(text)
        for later in headings[i + 1:]:
            if len(later.group(1)) <= len(m.group(1)):
                end = later.start()
                break
        return text[m.end():end]
    fail("section not found: " + title)


def table_after(sec, header_start):
    lines = sec.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(header_start):
            rows = []
            for row in lines[i + 2:]:
                if not row.startswith("|"):
                    break
                rows.append([c.strip() for c in row.strip().strip("|").split("|")])
            return rows
    fail("table not found: " + header_start)


def class_name(cell):
    m = re.fullmatch(r"`(nHoldex100::\w+)`", cell)
    if not m:
        fail("class cell not understood: " + cell)
    return m.group(1)


def parse_cell(cell, kind):
    """'"ai0", {"ai0"}', 'empty, {empty}', '10445, {10445}', 'empty, no range',
    '"x", {the same}' -> (value, has_range)."""
    m = re.fullmatch(r'(empty|"[^"]*"|\d+), (\{.*\}|no range)', cell)
    if not m:
        fail("cell not understood: " + cell)
    value, rng = m.group(1), m.group(2)
    if kind == "string":
        value = "" if value == "empty" else value.strip('"')
    else:
        if not value.isdigit():
            fail("integer expected: " + cell)
        value = int(value)
    if rng == "no range":
        return value, False
    inner = rng[1:-1]
    if inner != "the same":
        single = ("" if inner == "empty" else inner.strip('"')) if kind == "string" else int(inner)
        if single != value:
            fail("range is not the one value of the default: " + cell)
    return value, True


def read(doc):
    sec = section(doc, TITLE)
    listed = [class_name(r[0]) for r in table_after(sec, "| class | serves |")]
    rows = table_after(sec, "| class | 6432 default, range |")
    if len(listed) != CLASS_COUNT or len(rows) != CLASS_COUNT:
        fail("%d classes listed and %d rows, the document says %d" % (len(listed), len(rows), CLASS_COUNT))
    classes = []
    for r in rows:
        if len(r) != 5:
            fail("row malformed: %s" % r)
        steps = [(aid, kind) + parse_cell(cell, kind) for (aid, kind), cell in zip(ATTRIBUTES, r[1:])]
        classes.append((class_name(r[0]), steps))
    if [c[0] for c in classes] != listed:
        fail("the rows do not follow the class list")
    return classes


def sensor_number(text):
    t = text.strip()
    t = {"max": MAX, "-max": "-" + MAX, "+infinity": "kInfinity", "infinity": "kInfinity"}.get(t, t)
    if t != "kInfinity" and not re.fullmatch(r"-?\d+(\.\d+)?(e[+-]?\d+)?", t):
        fail("not a number: " + text)
    return t


def sensor_step(aid, default, rng, types):
    kind = types.get(aid)
    if kind is None:
        fail("attribute %d has no type" % aid)
    m = re.fullmatch(r"discrete \{(.*)\}", rng)
    if m:
        values = [sensor_number(v) for v in m.group(1).split(",")]
        return (aid, kind, sensor_number(default) if kind == "f64" else int(default), ("discrete", values))
    m = re.fullmatch(r"continuous \[(.+), (.+)\](?:, digits word (\d+))?", rng)
    if m and kind == "f64":
        return (aid, kind, sensor_number(default),
                ("continuous", sensor_number(m.group(1)), sensor_number(m.group(2)), int(m.group(3) or 0)))
    fail("range not understood for %d: %s" % (aid, rng))


def read_sensors(doc):
    sec = section(doc, SENSOR_TITLE)
    m = re.search(r"^Attributes \(types[^)]*\): (.*)$", sec, re.M)
    if not m:
        fail("sensor attribute types not found")
    f64_part, _, enum_part = m.group(1).partition(" are f64;")
    types = {int(x): "f64" for x in re.findall(r"\d+", f64_part)}
    for x in re.findall(r"(\d+) (?:is the enumeration )?`nZundra100::", enum_part):
        types[int(x)] = "i32"
    declared = re.findall(r"`(nHoldex100::\w+)`", re.search(r"^Five classes .*$", sec, re.M).group(0))
    classes = {}
    for g in re.finditer(r"^((?:`nHoldex100::\w+`(?:, | and )?)+)(?: have the same (\w+) steps)?, in this order:$",
                         sec, re.M):
        names = re.findall(r"`(nHoldex100::\w+)`", g.group(1))
        rows = table_after(sec[g.end():], "| attribute | default | range |")
        if g.group(2) is not None:
            words = {"four": 4, "nine": 9, "thirteen": 13}
            if words.get(g.group(2)) != len(rows):
                fail("%s: %d steps, the document says %s" % (names, len(rows), g.group(2)))
        steps = [sensor_step(int(r[0]), r[1], r[2], types) for r in rows]
        for n in names:
            classes[n] = steps
    if len(declared) != SENSOR_CLASS_COUNT or sorted(declared) != sorted(classes):
        fail("sensor classes %s, tables for %s" % (declared, sorted(classes)))
    return [(n, classes[n]) for n in declared]


def emit_sensors(classes, out):
    """Step tables and rows of the sensor classes, appended to out."""
    out += ["namespace {", "", "using nArbo200::tContinuousRangeFlyweight;",
            "constexpr double kInfinity = std::numeric_limits<double>::infinity();", ""]
    n = 0
    tables = []
    for index, (name, steps) in enumerate(classes):
        lines = []
        for aid, kind, default, rng in steps:
            if rng[0] == "discrete":
                ctype = "double" if kind == "f64" else "std::int32_t"
                values = rng[1] if kind == "f64" else [str(int(v)) for v in rng[1]]
                out.append("constexpr %s kSensorValues%d[] = {%s};" % (ctype, n, ", ".join(values)))
                out.append("constexpr tDiscreteRangeFlyweight<%s> kSensorRange%d = {.values = kSensorValues%d, "
                           ".count = %du, .digits = 0u, .extra1 = 0u, .extra2 = 0u};" % (ctype, n, n, len(values)))
            else:
                out.append("constexpr tContinuousRangeFlyweight<double> kSensorRange%d = {.minimum = %s, "
                           ".maximum = %s, .digits = %du};" % (n, rng[1], rng[2], rng[3]))
            if kind == "f64":
                lines.append("    {.id = %d, .kind = tStepKind::kF64, .real = %s, .range = &kSensorRange%d}," % (aid, default, n))
            else:
                lines.append("    {.id = %d, .kind = tStepKind::kI32, .integer = %d, .range = &kSensorRange%d}," % (aid, default, n))
            n += 1
        tables.append(["constexpr tAttributeStep kSensorSteps%d[] = {  // %s" % (index, name)] + lines + ["};"])
    out.append("")
    for t in tables:
        out += t
    out += ["", "}  // namespace", "", "const tAccessoryRangeInitializerRow kAccessorySensorInitializerRows[] = {"]
    for index, (name, _) in enumerate(classes):
        out.append('    {.className = "%s", .steps = kSensorSteps%d},' % (name, index))
    out += ["};", "static_assert(std::size(kAccessorySensorInitializerRows) == kAccessorySensorInitializerCount);", "",
            "namespace {", "", "template <std::size_t kRow>",
            "using tSensorInitializer = tAccessoryRangeInitializer<kAccessorySensorInitializerRows, kRow>;", ""]
    for index in range(len(classes)):
        out.append("const nTrell100::tClassImplementation gSensorInitializer%d{kAccessorySensorInitializerRows[%d].className,"
                   " tSensorInitializer<%d>::classID(), &nHolvar100::createInstance<tSensorInitializer<%d>>,"
                   " &nHolvar100::destroyInstance};" % (index, index, index, index))
    out += ["", "}  // namespace", ""]


def emit(classes, sensors):
    out = ["// Generated by tools/gen-accessory-initializers.py; do not edit by hand.",
           "// The accessory channel and cold-junction sensor range initializer classes: one step table per class.",
           "#include <limits>", "", '#include "initializers/accessoryRangeInitializer.h"', "", "namespace nHoldex100 {", "",
           "namespace {", "", "using nArbo200::tDiscreteRangeFlyweight;", ""]
    records = {}

    def record(kind, value):
        key = (kind, value)
        if key in records:
            return records[key]
        n = len(records)
        if kind == "string":
            out.append('constexpr const char16_t* kValues%d[] = {u"%s"};' % (n, value))
            out.append("constexpr tDiscreteRangeFlyweight<const char16_t*> kRange%d = "
                       "{.values = kValues%d, .count = 1u, .digits = 0u, .extra1 = 0u, .extra2 = 0u};" % (n, n))
        else:
            out.append("constexpr std::int32_t kValues%d[] = {%d};" % (n, value))
            out.append("constexpr tDiscreteRangeFlyweight<std::int32_t> kRange%d = "
                       "{.values = kValues%d, .count = 1u, .digits = 0u, .extra1 = 0u, .extra2 = 0u};" % (n, n))
        records[key] = "kRange%d" % n
        return records[key]

    tables = []
    for index, (name, steps) in enumerate(classes):
        lines = []
        for aid, kind, value, has_range in steps:
            rng = (", .range = &" + record(kind, value)) if has_range else ""
            if kind == "string":
                lines.append('    {.id = %d, .kind = tStepKind::kString, .text = u"%s"%s},' % (aid, value, rng))
            else:
                lines.append("    {.id = %d, .kind = tStepKind::kI32, .integer = %d%s}," % (aid, value, rng))
        tables.append(["constexpr tAttributeStep kSteps%d[] = {  // %s" % (index, name)] + lines + ["};"])
    out.append("")
    for t in tables:
        out += t
    out += ["", "}  // namespace", "", "const tAccessoryRangeInitializerRow kAccessoryChannelInitializerRows[] = {"]
    for index, (name, _) in enumerate(classes):
        out.append('    {.className = "%s", .steps = kSteps%d},' % (name, index))
    out += ["};", "static_assert(std::size(kAccessoryChannelInitializerRows) == kAccessoryChannelInitializerCount);", ""]
    out += ["namespace {", "", "template <std::size_t kRow>",
            "using tChannelInitializer = tAccessoryRangeInitializer<kAccessoryChannelInitializerRows, kRow>;", ""]
    for index in range(len(classes)):
        out.append("const nTrell100::tClassImplementation gChannelInitializer%d{kAccessoryChannelInitializerRows[%d].className,"
                   " tChannelInitializer<%d>::classID(), &nHolvar100::createInstance<tChannelInitializer<%d>>,"
                   " &nHolvar100::destroyInstance};" % (index, index, index, index))
    out += ["", "}  // namespace", ""]
    emit_sensors(sensors, out)
    out += ["}  // namespace nHoldex100", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        fail("usage: gen-accessory-initializers.py DOC.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        doc = f.read()
    sys.stdout.write(emit(read(doc), read_sensors(doc)))


if __name__ == "__main__":
    main()
