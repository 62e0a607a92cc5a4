#!/usr/bin/env python3
"""Writes initializers/generated/accessoryChannelInitializers.cpp from the
design documents: the accessory channel, accessory cold-junction sensor and
module sensor range initializer classes, one step table per class, each
class registered under its own name.

Usage: tools/gen-accessory-initializers.py DOC.md > initializers/generated/accessoryChannelInitializers.cpp

Fails when a table does not hold the classes of its class list (13, 5 and
6), a stated step count does not come out, an attribute has no stated type,
or a cell is not understood.
"""

import re
import sys

import designText

TITLE = "Accessory channel range initializer classes"
SENSOR_TITLE = "Accessory cold-junction sensor range initializer classes"
CLASS_COUNT = 13
SENSOR_CLASS_COUNT = 5
MAX = "1.7976931348623157e+308"
# Attribute order of every body, and the kind of each.
ATTRIBUTES = [(6432, "string"), (6385, "i32"), (6436, "string"), (7506, "i32")]


def fail(message):
    sys.exit("gen-accessory-initializers: " + message)


def class_name(cell):
    m = re.fullmatch(r"`(nHoldex100::[\w:]+)`", cell)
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
    sec = designText.section(doc, TITLE, fail)
    listed = [class_name(r[0]) for r in designText.table_after(sec, "| class | serves |", fail=fail)]
    rows = designText.table_after(sec, "| class | 6432 default, range |", fail=fail)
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
    """(id, kind, default, range) with range None, ('discrete', values, digits)
    or ('continuous', low, high, digits)."""
    kind = types.get(aid)
    if kind is None:
        fail("attribute %d has no type" % aid)
    value = (default.strip().strip('"') if kind == "string"
             else sensor_number(default) if kind == "f64" else int(default))
    rng = rng.strip()
    if rng.startswith("none"):
        if kind != "i32":
            fail("attribute %d: a value without a range is only written for 32-bit kinds" % aid)
        return (aid, kind, value, None)
    digits = 0
    m = re.search(r"(?:, digits word | p )(\d+)$", rng)
    if m:
        digits = int(m.group(1))
        rng = rng[:m.start()]
    m = re.fullmatch(r"discrete \{(.*)\}", rng)
    if m:
        inner = m.group(1)
        if inner in ("the default", "the same string", "the same"):
            values = [value]
        elif kind == "string":
            values = [v.strip().strip('"') for v in inner.split(",")]
        elif kind == "f64":
            values = [sensor_number(v) for v in inner.split(",")]
        else:
            values = [int(v) for v in inner.split(",")]
        return (aid, kind, value, ("discrete", values, digits))
    m = re.fullmatch(r"continuous \[(.+), (.+)\]", rng)
    if m and kind == "f64":
        return (aid, kind, value, ("continuous", sensor_number(m.group(1)), sensor_number(m.group(2)), digits))
    fail("range not understood for %d: %s" % (aid, rng))


def read_types(sentence):
    f64_part, _, rest = sentence.partition(" are f64;")
    f64_part = re.sub(r"\([^)]*\)", "", f64_part)
    types = {int(x): "f64" for x in re.findall(r"\d+", f64_part)}
    for x in re.findall(r"(\d+) (?:is the enumeration )?`nZundra100::", rest):
        types[int(x)] = "i32"
    for x in re.findall(r"(\d+) is an i32", rest):
        types[int(x)] = "i32"
    for x in re.findall(r"(\d+) is a wide string", rest):
        types[int(x)] = "string"
    return types


def read_sensors(doc):
    sec = designText.section(doc, SENSOR_TITLE, fail)
    m = re.search(r"^Attributes \(types[^)]*\): (.*)$", sec, re.M)
    if not m:
        fail("sensor attribute types not found")
    types = read_types(m.group(1))
    declared = re.findall(r"`(nHoldex100::\w+)`", re.search(r"^Five classes .*$", sec, re.M).group(0))
    classes = {}
    for g in re.finditer(r"^((?:`nHoldex100::\w+`(?:, | and )?)+)(?: have the same (\w+) steps)?, in this order:$",
                         sec, re.M):
        names = re.findall(r"`(nHoldex100::\w+)`", g.group(1))
        rows = designText.table_after(sec[g.end():], "| attribute | default | range |", fail=fail)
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


MODULE_SENSOR_TITLE = "Module sensor range initializer classes"
MODULE_SENSOR_CLASS_COUNT = 6
VARIANTS = ["K404", "K408", "K405"]


def read_module_sensors(doc):
    sec = designText.section(doc, MODULE_SENSOR_TITLE, fail)
    declared = [class_name(r[0]) for r in designText.table_after(sec, "| class | serves the channels", fail=fail)]
    if len(declared) != MODULE_SENSOR_CLASS_COUNT:
        fail("%d module sensor classes, the document says %d" % (len(declared), MODULE_SENSOR_CLASS_COUNT))
    m = re.search(r"^Attribute types: (.*)$", sec, re.M)
    if not m:
        fail("module sensor attribute types not found")
    types = read_types(m.group(1))
    classes = {}
    # The three cold-junction classes share one table with per-variant cells.
    variant_classes = []
    for v in VARIANTS:
        found = [n for n in declared if v + "CJTemp" in n]
        if len(found) != 1:
            fail("no single cold-junction class for " + v)
        variant_classes.append(found[0])
    rows = designText.table_after(sec, "| attribute | default (K404 / K408 / K405) | range |", fail=fail)
    if len(rows) != 12:
        fail("%d cold-junction sensor rows, the document says twelve" % len(rows))
    for index, name in enumerate(variant_classes):
        steps = []
        for r in rows:
            default = r[1].split(" / ")[index] if " / " in r[1] else r[1]
            rng = r[2]
            if " for K404 and K408; " in rng:
                shared, _, own = rng.partition(" for K404 and K408; ")
                own = re.sub(r" for K405$", "", own)
                if index == 2:
                    rng = ("continuous " + own) if own.startswith("[") else own
                else:
                    rng = shared
            steps.append(sensor_step(int(r[0]), default, rng, types))
        classes[name] = steps
    for g in re.finditer(r"^`(nHoldex100::[\w:]+)`, in this order:$", sec, re.M):
        rows = designText.table_after(sec[g.end():], "| attribute | default | range |", fail=fail)
        classes[g.group(1)] = [sensor_step(int(r[0]), r[1], r[2], types) for r in rows]
    if sorted(classes) != sorted(declared):
        fail("module sensor classes %s, tables for %s" % (declared, sorted(classes)))
    return [(n, classes[n]) for n in declared]


def emit_sensors(classes, out, prefix, rows_name, count_name):
    """Step tables, rows and registrations of one group of sensor classes."""
    out += ["namespace {", ""]
    n = 0
    tables = []
    for index, (name, steps) in enumerate(classes):
        lines = []
        for aid, kind, default, rng in steps:
            record = "k%sRange%d" % (prefix, n)
            if rng is None:
                lines.append("    {.id = %d, .kind = tStepKind::kBits32, .integer = %d}," % (aid, default))
                continue
            if rng[0] == "discrete":
                ctype = {"f64": "double", "i32": "std::int32_t", "string": "const char16_t*"}[kind]
                values = {"f64": lambda v: v, "i32": str, "string": lambda v: 'u"%s"' % v}[kind]
                out.append("constexpr %s k%sValues%d[] = {%s};" % (ctype, prefix, n, ", ".join(values(v) for v in rng[1])))
                out.append("constexpr tDiscreteRangeFlyweight<%s> %s = {.values = k%sValues%d, .count = %du, "
                           ".digits = %du, .extra1 = 0u, .extra2 = 0u};" % (ctype, record, prefix, n, len(rng[1]), rng[2]))
            else:
                out.append("constexpr tContinuousRangeFlyweight<double> %s = {.minimum = %s, .maximum = %s, "
                           ".digits = %du};" % (record, rng[1], rng[2], rng[3]))
            n += 1
            if kind == "f64":
                lines.append("    {.id = %d, .kind = tStepKind::kF64, .real = %s, .range = &%s}," % (aid, default, record))
            elif kind == "string":
                lines.append('    {.id = %d, .kind = tStepKind::kString, .text = u"%s", .range = &%s},' % (aid, default, record))
            else:
                lines.append("    {.id = %d, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (aid, default, record))
        tables.append(["constexpr tAttributeStep k%sSteps%d[] = {  // %s" % (prefix, index, name)] + lines + ["};"])
    out.append("")
    for t in tables:
        out += t
    out += ["", "}  // namespace", "", "const tAccessoryRangeInitializerRow %s[] = {" % rows_name]
    for index, (name, _) in enumerate(classes):
        out.append('    {.className = "%s", .steps = k%sSteps%d},' % (name, prefix, index))
    out += ["};", "static_assert(std::size(%s) == %s);" % (rows_name, count_name), "",
            "namespace {", "", "template <std::size_t kRow>",
            "using t%sInitializer = tAccessoryRangeInitializer<%s, kRow>;" % (prefix, rows_name), ""]
    for index in range(len(classes)):
        out.append("const nTrell100::tClassImplementation g%sInitializer%d{%s[%d].className,"
                   " t%sInitializer<%d>::classID(), &nHolvar100::createInstance<t%sInitializer<%d>>,"
                   " &nHolvar100::destroyInstance};" % (prefix, index, rows_name, index, prefix, index, prefix, index))
    out += ["", "}  // namespace", ""]


def emit(classes, sensors, module_sensors):
    out = ["// Generated by tools/gen-accessory-initializers.py; do not edit by hand.",
           "// The accessory channel, cold-junction sensor and module sensor range initializer classes: one step table per class.",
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
    out += ["namespace {", "", "using nArbo200::tContinuousRangeFlyweight;",
            "constexpr double kInfinity = std::numeric_limits<double>::infinity();", "", "}  // namespace", ""]
    emit_sensors(sensors, out, "Sensor", "kAccessorySensorInitializerRows", "kAccessorySensorInitializerCount")
    emit_sensors(module_sensors, out, "ModuleSensor", "kModuleSensorInitializerRows", "kModuleSensorInitializerCount")
    out += ["}  // namespace nHoldex100", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        fail("usage: gen-accessory-initializers.py DOC.md")
    doc = designText.load(sys.argv[1:])
    sys.stdout.write(emit(read(doc), read_sensors(doc), read_module_sensors(doc)))


if __name__ == "__main__":
    main()
