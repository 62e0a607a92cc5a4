#!/usr/bin/env python3
"""Writes experts/accessories/accessoryTable.cpp from the design documents.

Usage: tools/gen-accessory-table.py DOC.md > experts/accessories/accessoryTable.cpp

Reads the accessory records, the pin arrays (runs and repeats written in
prose are expanded) and the cold-junction channel lists from the section on
the accessory description table. Fails when a count does not come out as
the document states it: the number of records, each pin array's bracketed
length, three lists of three entries, and the lists' "Used by" column
against the records that name them.
"""

import re
import sys

import designText

TITLE = "Accessory description table and configuration-object helpers"
RECORD_COUNT = 56


def fail(message):
    sys.exit("gen-accessory-table: " + message)


def expand_pins(body, arrays):
    """'67, 22×20, the first 16 entries of A2, and these 8 again, four times' -> ints."""
    out = []
    for part in [p.strip() for p in body.split(",")]:
        if m := re.fullmatch(r"(-?\d+)×(\d+)", part):
            out += [int(m.group(1))] * int(m.group(2))
        elif re.fullmatch(r"-?\d+", part):
            out.append(int(part))
        elif m := re.fullmatch(r"the first (\d+) entries of (A\d+)(?:, then)?", part):
            if m.group(2) not in arrays:
                fail("pin array %s used before it is given" % m.group(2))
            out += arrays[m.group(2)][: int(m.group(1))]
        elif m := re.fullmatch(r"then (-?\d+)×(\d+)", part):
            out += [int(m.group(1))] * int(m.group(2))
        elif m := re.fullmatch(r"then (-?\d+)", part):
            out.append(int(m.group(1)))
        elif m := re.fullmatch(r"and these (\d+) again", part):
            n = int(m.group(1))
            if n != len(out):
                fail("'these %d again' after %d entries" % (n, len(out)))
            out += out
        elif part == "four times":
            out *= 4
        else:
            fail("pin notation not understood: " + part)
    return out


def read_pin_arrays(sec):
    arrays = {}
    for m in re.finditer(r"^- (A\d+) \((\d+)\): (.*)$", sec, re.M):
        name, length, body = m.group(1), int(m.group(2)), m.group(3)
        pins = expand_pins(body, arrays)
        if len(pins) != length:
            fail("%s holds %d entries, the document says %d" % (name, len(pins), length))
        arrays[name] = pins
    if len(arrays) != 22 or sorted(arrays, key=lambda a: int(a[1:])) != ["A%d" % i for i in range(1, 23)]:
        fail("expected pin arrays A1 to A22, found %s" % sorted(arrays))
    return arrays


def read_records(sec, arrays):
    rows = designText.table_after(sec, "| # | product ID |", fail=fail)
    if len(rows) != RECORD_COUNT:
        fail("%d records, the document says %d" % (len(rows), RECORD_COUNT))
    records = []
    for i, r in enumerate(rows):
        if len(r) != 10 or int(r[0]) != i:
            fail("record row %d malformed: %s" % (i, r))
        pins, pin_length = None, 0
        if r[6] != "-":
            m = re.fullmatch(r"(A\d+) \((\d+)\)", r[6])
            if not m or m.group(1) not in arrays or len(arrays[m.group(1)]) != int(m.group(2)):
                fail("record %d: pin array %s" % (i, r[6]))
            pins, pin_length = m.group(1), int(m.group(2))
        records.append({
            "productID": int(r[1], 16) if r[1].lower().startswith("0x") else int(r[1]),
            "name": r[2],
            "variant": int(r[3]),
            "connection": int(r[4]),
            "pinCount": int(r[5]),
            "pins": pins,
            "pinArrayLength": pin_length,
            "coldJunction": int(r[7]),
            "coldJunctionChannelOffset": int(r[8]),
            "list": None if r[9] == "-" else r[9],
        })
    return records


def read_lists(sec, records):
    rows = designText.table_after(sec, "| List | Used by |", fail=fail)
    lists, used_by, current = {}, {}, None
    for r in rows:
        name = r[0] or current
        current = name
        if r[1]:
            used_by[name] = [u.strip() for u in r[1].split(",")]
        unquote = lambda c: "" if c == "(empty)" else c.strip('"`')
        lists.setdefault(name, []).append((int(r[2]), unquote(r[3]), unquote(r[4]), unquote(r[5])))
    if sorted(lists) != ["L1", "L2", "L3"]:
        fail("expected lists L1 to L3, found %s" % sorted(lists))
    for name, entries in lists.items():
        if [e[0] for e in entries] != [1, 2, 3]:
            fail("%s: entries %s, expected three" % (name, [e[0] for e in entries]))
        if entries[0][1] != "" or entries[0][3] != "":
            fail("%s: the first entry must have empty channel name and sensor class" % name)
        users = sorted({rec["name"] for rec in records if rec["list"] == name})
        if users != sorted(used_by.get(name, [])):
            fail("%s is used by %s, the document says %s" % (name, users, used_by.get(name)))
        if any(rec["list"] == name and not rec["coldJunction"] for rec in records):
            fail("%s named by a record without the cold-junction flag" % name)
    for rec in records:
        if rec["list"] is not None and rec["list"] not in lists:
            fail("record %s names unknown list %s" % (rec["name"], rec["list"]))
    return lists


def wide(s):
    return 'u"' + s + '"'


def u32(v):
    return "%du" % v if v < 0x80000000 else "0x%Xu" % v


def emit(records, arrays, lists):
    out = ["// Generated by tools/gen-accessory-table.py; do not edit by hand.",
           "// The constant accessory table: records, pin arrays and cold-junction channel lists.",
           '#include "experts/accessories/accessoryDescription.h"', "", "namespace nHoldex100 {", "",
           "namespace {", ""]
    for name in sorted(arrays, key=lambda a: int(a[1:])):
        out.append("constexpr std::int32_t kPins%s[] = {%s};" % (name, ", ".join(str(p) for p in arrays[name])))
    out.append("")
    for name in sorted(lists):
        out.append("constexpr tAccessoryChannelEntry kChannels%s[] = {" % name)
        for _, channel, chan_ari, sensor_ari in lists[name]:
            out.append("    {.channelName = %s, .channelARIClass = %s, .sensorARIClass = %s, .coefficients = nullptr},"
                       % (wide(channel), wide(chan_ari), wide(sensor_ari)))
        out.append("    {.channelName = nullptr, .channelARIClass = nullptr, .sensorARIClass = nullptr, "
                   ".coefficients = nullptr},")
        out.append("};")
    out += ["", "}  // namespace", "", "constexpr tAccessoryDescription kAccessoryDescriptions[] = {"]
    for i, r in enumerate(records):
        out.append("    // %d" % i)
        out.append("    {")
        out.append("        .productID = 0x%04Xu," % r["productID"])
        out.append("        .name = %s," % wide(r["name"]))
        out.append("        .variant = %du," % r["variant"])
        out.append("        .connection = %du," % r["connection"])
        out.append("        .pinCount = %du," % r["pinCount"])
        out.append("        .pins = %s," % ("kPins" + r["pins"] if r["pins"] else "nullptr"))
        out.append("        .pinArrayLength = %du," % r["pinArrayLength"])
        out.append("        .numberedNames = nullptr,")
        out.append("        .coldJunction = %du," % r["coldJunction"])
        out.append("        .coldJunctionChannelOffset = %du," % r["coldJunctionChannelOffset"])
        out.append("        .coldJunctionChannels = %s," % ("kChannels" + r["list"] if r["list"] else "nullptr"))
        out.append("    },")
    out += ["};", "", "static_assert(sizeof kAccessoryDescriptions / sizeof kAccessoryDescriptions[0] == "
            "kAccessoryDescriptionCount);", "", "}  // namespace nHoldex100", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 2:
        fail("usage: gen-accessory-table.py DOC.md")
    sec = designText.section(designText.load(sys.argv[1:]), TITLE, fail)
    arrays = read_pin_arrays(sec)
    records = read_records(sec, arrays)
    lists = read_lists(sec, records)
    sys.stdout.write(emit(records, arrays, lists))


if __name__ == "__main__":
    main()
