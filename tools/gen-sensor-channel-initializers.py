#!/usr/bin/env python3
"""Writes initializers/generated/sensorChannelInitializers.cpp from the
design documents: the sensor-channel table (17 rows, matched by the device
table's exported lists) and the 17 sensor-channel initializers.

Usage: tools/gen-sensor-channel-initializers.py DOC.md > initializers/generated/sensorChannelInitializers.cpp

Fails when the table or the value table does not hold 17 rows, a row's
range of 1685 or 4247 is not the list it is matched by, or a cell is not
understood.
"""

import re
import sys

DISPATCH_TITLE = "Initializer dispatch, body shape and range records"
BODY_TITLE = "Sensor-channel initializers"
ROWS = 17
# The device table's order of terminal-configuration values.
TERMINAL_VALUES = [10106, 12529, 10083, 10078]
MAX = "1.7976931348623157e+308"


def fail(message):
    sys.exit("gen-sensor-channel-initializers: " + message)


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


def ints(text):
    return [int(x) for x in re.findall(r"\d+", text)]


def text_cell(cell):
    c = cell.strip()
    if c == "empty":
        return ""
    m = re.fullmatch(r'"([^"]*)"', c)
    if not m:
        fail("text cell not understood: " + cell)
    return m.group(1)


def expand(label):
    """'5 to 8' -> [5, 6, 7, 8]; '3' -> [3]."""
    m = re.fullmatch(r"(\d+) to (\d+)", label)
    return list(range(int(m.group(1)), int(m.group(2)) + 1)) if m else [int(label)]


def names_for(cell, count):
    """'"_cjtemp0" to "_cjtemp3"' or '"_cjtemp0", ..., "_cjtemp3" (row 5 to row 8)' -> names."""
    c = re.sub(r"\s*\(row \d+ to row \d+\)$", "", cell.strip())
    m = re.fullmatch(r'"(\w*?)(\d+)" to "(\w*?)(\d+)"', c)
    if m:
        names = ["%s%d" % (m.group(1), i) for i in range(int(m.group(2)), int(m.group(4)) + 1)]
    elif "," in c:
        names = [text_cell(x) for x in c.split(",")]
    else:
        names = [text_cell(c)] * count
    if len(names) != count:
        fail("%d names for %d rows: %s" % (len(names), count, cell))
    return names


def read_table(doc):
    sec = section(doc, DISPATCH_TITLE)
    m = re.search(r"with these names for the lists: (.*?)\.\s*$", sec, re.M)
    if not m:
        fail("usage-type lists not found")
    lists = {name: ints(body) for name, body in re.findall(r"(M[A-H]) = \{([^}]*)\}", m.group(1))}
    rows = {}
    for r in table_after(sec, "| row | terminal configurations | usage types |"):
        numbers = expand(r[0])
        internal = names_for(r[4], len(numbers)) if r[4] != "empty" else [""] * len(numbers)
        for i, n in enumerate(numbers):
            rows[n] = {
                "terminals": ints(r[1]),
                "usage": r[2],
                "kind": int(r[3]),
                "internal": internal[i],
                "selector": int(r[5]),
                "sensor": text_cell(r[6]),
            }
    if sorted(rows) != list(range(ROWS)):
        fail("sensor-channel table rows %s" % sorted(rows))
    return lists, rows


def read_values(doc, lists, table):
    sec = section(doc, BODY_TITLE)
    values = {}
    for r in table_after(sec, "| row | 1685 default, range |"):
        numbers = expand(r[0])
        for i, n in enumerate(numbers):
            values[n] = r
    if sorted(values) != list(range(ROWS)):
        fail("value rows %s" % sorted(values))
    out = {}
    for n in range(ROWS):
        r = values[n]
        usage_default, _, usage_range = r[1].partition(", ")
        if usage_range.startswith("same as row "):
            usage_range = values[int(usage_range.split()[-1])][1].partition(", ")[2]
        term_default, _, term_range = r[2].partition(", ")
        coupling_default, _, coupling_range = r[5].partition(", ")
        count = len(expand(r[0]))
        index = expand(r[0]).index(n)
        row = {
            "usage": (int(usage_default), ints(usage_range)),
            "terminals": (int(term_default), ints(term_range)),
            "source": int(r[3]),
            "sensor": text_cell(r[4]),
            "coupling": (int(coupling_default), ints(coupling_range)),
            "capability": int(r[6]),
            "cjc": names_for(r[7], count)[index] if r[7] != "empty" else "",
        }
        t = table[n]
        if row["usage"][1] != lists[t["usage"]]:
            fail("row %d: 1685 range is not list %s" % (n, t["usage"]))
        if row["terminals"][1] != t["terminals"]:
            fail("row %d: 4247 range is not the row's terminal configurations" % n)
        if row["sensor"] != t["sensor"]:
            fail("row %d: 6436 is not the row's sensor class" % n)
        if row["cjc"] != (t["internal"] if t["kind"] in (0, 3) else ""):
            fail("row %d: 6432 is not the row's internal channel" % n)
        out[n] = row
    return out


def terminal_list(values):
    return "kTerminalConfigurationList" + "".join(str(TERMINAL_VALUES.index(v)) for v in values)


def emit(lists, table, values):
    out = ["// Generated by tools/gen-sensor-channel-initializers.py; do not edit by hand.",
           "// The sensor-channel table and its 17 initializers.",
           '#include "initializers/sensorChannelInitializers.h"', "", "namespace nHoldex100 {", "", "namespace {", "",
           "using nArbo200::tContinuousRangeFlyweight;", "using nArbo200::tDiscreteRangeFlyweight;", "",
           "constexpr tContinuousRangeFlyweight<double> kAnyFinite = {.minimum = -%s, .maximum = %s, .digits = 0u};"
           % (MAX, MAX)]
    records = {}

    def record(kind, vals):
        key = (kind, tuple(vals))
        if key in records:
            return records[key]
        n = len(records)
        if kind == "string":
            out.append('constexpr const char16_t* kValues%d[] = {%s};' % (n, ", ".join('u"%s"' % v for v in vals)))
            ctype = "const char16_t*"
        else:
            out.append("constexpr std::int32_t kValues%d[] = {%s};" % (n, ", ".join(str(v) for v in vals)))
            ctype = "std::int32_t"
        out.append("constexpr tDiscreteRangeFlyweight<%s> kRange%d = {.values = kValues%d, .count = %du, "
                   ".digits = 0u, .extra1 = 0u, .extra2 = 0u};" % (ctype, n, n, len(vals)))
        records[key] = "kRange%d" % n
        return records[key]

    tables = []
    for n in range(ROWS):
        v = values[n]
        steps = [
            "    {.id = 1685, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (v["usage"][0], record("i32", v["usage"][1])),
            "    {.id = 4247, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (v["terminals"][0], record("i32", v["terminals"][1])),
            "    {.id = 6385, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (v["source"], record("i32", [v["source"]])),
            '    {.id = 6436, .kind = tStepKind::kString, .text = u"%s", .range = &%s},' % (v["sensor"], record("string", [v["sensor"]])),
            "    {.id = 100, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (v["coupling"][0], record("i32", v["coupling"][1])),
            "    {.id = 7506, .kind = tStepKind::kI32, .integer = %d, .range = &%s}," % (v["capability"], record("i32", [v["capability"]])),
            '    {.id = 6432, .kind = tStepKind::kString, .text = u"%s", .range = &%s},' % (v["cjc"], record("string", [v["cjc"]])),
            "    {.id = 6168, .kind = tStepKind::kF64, .real = 1.0, .range = &kAnyFinite},",
        ]
        tables.append(["constexpr tAttributeStep kSteps%d[] = {" % n] + steps + ["};"])
    out.append("")
    for t in tables:
        out += t
    out.append("")
    for n in range(ROWS):
        out.append("void initializeSensorChannel%d(nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status) {"
                   % n)
        out.append("  runAttributeSteps(kSteps%d, provider, status);" % n)
        out.append("}")
    out += ["", "}  // namespace", "", "const tSensorChannelInitializerEntry kSensorChannelInitializers[] = {"]
    for n in range(ROWS):
        t = table[n]
        out.append("    {")
        out.append("        .terminalConfigurations = nHolvar100::%s," % terminal_list(t["terminals"]))
        out.append("        .usageTypes = nHolvar100::kAIUsageList%s," % t["usage"])
        out.append("        .internalChannelKind = %du," % t["kind"])
        out.append('        .internalChannelName = u"%s",' % t["internal"])
        out.append("        .selector = %du," % t["selector"])
        out.append('        .sensorRangeInitializerClass = "%s",' % t["sensor"])
        out.append("        .initializer = &initializeSensorChannel%d," % n)
        out.append("    },")
    out += ["};", "static_assert(std::size(kSensorChannelInitializers) == kSensorChannelInitializerCount);", "",
            "}  // namespace nHoldex100", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        fail("usage: gen-sensor-channel-initializers.py DOC.md")
    with open(sys.argv[1], encoding="utf-8") as f:
        doc = f.read()
    lists, table = read_table(doc)
    sys.stdout.write(emit(lists, table, read_values(doc, lists, table)))


if __name__ == "__main__":
    main()
