#!/usr/bin/env python3
"""Writes experts/timing/generated/triggerTables.h from the design documents.

Usage: tools/gen-trigger-tables.py DOC.md... > experts/timing/generated/triggerTables.h

Reads the trigger types, the attribute IDs of the three triggers, their own
members and the start-delay units (the ticks formula, the limits and the
rounding of each). Fails when a count does not come out as the documents
state it: four type rows holding six values, three triggers whose IDs the
prose of the concrete triggers repeats, three classes with six members,
three delay units named alike in the members and the delay tables, and
limits that are the ticks formula solved for the delay.
"""

import re
import sys

import designText

BASE = "Trigger expert base, edge and level triggers"
CONCRETE = "Start, reference and pause triggers"
TRIGGERS = ["start", "reference", "pause"]


def fail(message):
    sys.exit("gen-trigger-tables: " + message)


def read_types(sec):
    rows = designText.table_after(sec, "| value | handling |", fail=fail)
    if len(rows) != 4:
        fail("%d trigger-type rows, expected 4" % len(rows))
    values = [[int(v) for v in r[0].split(",")] for r in rows]
    if sum(len(v) for v in values) != 6:
        fail("the type rows hold %d values, expected 6" % sum(len(v) for v in values))
    kinds = {}
    for r, v in zip(rows, values):
        if r[1].startswith("digital edge"):
            kinds["edge"] = v
        elif r[1].startswith("digital level"):
            kinds["level"] = v
        elif "fixed source" in r[1]:
            kinds["fixed"] = v
            m = re.search(r'\("(\w+)" for start and reference, "(\w+)" for pause\)', r[1])
            if not m:
                fail("fixed sources not found in: " + r[1])
            kinds["fixedSources"] = (m.group(1), m.group(2))
        elif "no input route" in r[1]:
            kinds["noRoute"] = v
    if set(kinds) != {"edge", "level", "fixed", "fixedSources", "noRoute"}:
        fail("trigger-type kinds: %s" % sorted(kinds))
    if len(kinds["edge"]) != 1 or len(kinds["level"]) != 1 or len(kinds["fixed"]) != 1 or len(kinds["noRoute"]) != 3:
        fail("trigger-type counts")
    m = re.search(r"Under the sample-timing value (\d+) every trigger type except (\d+) is refused", sec)
    if not m or int(m.group(2)) != kinds["fixed"][0]:
        fail("the refusing sample timing not found")
    kinds["refusingTiming"] = int(m.group(1))
    return kinds


def read_ids(base, concrete):
    rows = designText.table_after(base, "| trigger | type | export terminals |", fail=fail)
    if len(rows) != 3:
        fail("%d trigger ID rows, expected 3" % len(rows))
    ids = {}
    for r in rows:
        m = re.fullmatch(r"(\w+) \((edge|level)\)", r[0])
        c = re.fullmatch(r"(edge|level) (\d+)", r[4])
        if not m or not c or m.group(2) != c.group(1):
            fail("trigger ID row: %s" % r)
        ids[m.group(1)] = {"kind": m.group(2), "type": int(r[1]), "export": int(r[2]), "source": int(r[3]),
                           "condition": int(c.group(2))}
    if list(ids) != TRIGGERS:
        fail("triggers %s" % list(ids))
    prose = re.search(r"Attribute IDs of the base parts: (.*)", concrete)
    if not prose:
        fail("the base parts' IDs not found")
    for part in prose.group(1).rstrip(".").split("; "):
        m = re.fullmatch(r"(\w+): type (\d+), export terminals (\d+), source (\d+), (edge|level) (\d+)", part)
        if not m or m.group(1) not in ids:
            fail("base parts' IDs: " + part)
        t = ids[m.group(1)]
        if (t["type"], t["export"], t["source"], t["kind"], t["condition"]) != (
                int(m.group(2)), int(m.group(3)), int(m.group(4)), m.group(5), int(m.group(6))):
            fail("the %s trigger's IDs differ between the two sections" % m.group(1))
    return ids


MEMBER_NAMES = {"delay": "delay", "delay units": "delayUnits", "trigger terminal": "terminal",
                "pretrigger samples": "pretriggerSamples"}


def read_members(sec):
    rows = designText.table_after(sec, "| class | member | type | meaning |", fail=fail)
    if len(rows) != 6:
        fail("%d member rows, expected 6" % len(rows))
    members, owner, units = {}, None, None
    for r in rows:
        if r[0]:
            m = re.fullmatch(r"`t(Start|Reference|Pause)TriggerExpert`", r[0])
            if not m:
                fail("member class: " + r[0])
            owner = m.group(1).lower()
            members[owner] = {}
        i = re.search(r"ID (\d+)", r[2])
        if not i or r[1] not in MEMBER_NAMES:
            fail("member row: %s" % r)
        members[owner][MEMBER_NAMES[r[1]]] = int(i.group(1))
        if r[1] == "delay units":
            units = [(int(v), n) for v, n in re.findall(r"(\d+) ([a-z -]+?)(?:,|$)", r[3])]
    if list(members) != TRIGGERS or any("terminal" not in m for m in members.values()):
        fail("every trigger holds a terminal attribute")
    if not units or len(units) != 3:
        fail("three delay units expected")
    return members, units


def read_delay_units(sec, units):
    # The table sits inside a numbered step, indented.
    rows = designText.table_after(re.sub(r"^   \|", "|", sec, flags=re.M), "| units | needs | ticks |", fail=fail)
    if len(rows) != 3:
        fail("%d delay-unit rows, expected 3" % len(rows))
    out = []
    for r in rows:
        m = re.fullmatch(r"(\d+) \(([a-z -]+)\)", r[0])
        if not m:
            fail("delay unit: " + r[0])
        per_timebase = r[2].startswith("t × ")
        per_rate = r[2].endswith(" / r")
        if r[2] != ("t × " if per_timebase else "") + "D" + (" / r" if per_rate else ""):
            fail("ticks formula: " + r[2])
        if (r[1] == "t set") != per_timebase or r[1] not in ("t set", "nothing"):
            fail("unit %s needs %s" % (m.group(1), r[1]))
        for column, limit in ((3, "minimum"), (4, "maximum")):
            solved = ("r × " if per_rate else "") + limit + " ticks" + (" / t" if per_timebase else "")
            if r[column] != solved:
                fail("unit %s: %s delay %s, expected %s" % (m.group(1), limit, r[column], solved))
        out.append({"units": int(m.group(1)), "name": m.group(2), "perTimebase": per_timebase, "perRate": per_rate})
    if [u["units"] for u in out] != [v for v, _ in units] or any(
            not name.endswith(u["name"]) for u, (_, name) in zip(out, units)):
        fail("delay units differ between the members and the delay table")
    roundings = dict((int(v), k) for v, k in re.findall(r"^   - (\d+): ticks out = (floor|ceil)\(", sec, re.M))
    for u in out:
        if u["units"] not in roundings:
            fail("no rounding for unit %d" % u["units"])
        u["rounding"] = roundings[u["units"]]
    return out


def cxx_name(text):
    words = re.split(r"[ -]", text)
    return "".join(w[:1].upper() + w[1:] for w in words)


def main(paths):
    text = designText.load(paths)
    base = designText.section(text, BASE, fail=fail)
    concrete = designText.section(text, CONCRETE, fail=fail)
    kinds = read_types(base)
    ids = read_ids(base, concrete)
    members, units = read_members(concrete)
    delays = read_delay_units(concrete, units)

    o = ["#pragma once",
         "// Generated by tools/gen-trigger-tables.py from the design documents; do not edit. The trigger types,",
         "// the attribute IDs of the three triggers and the start-delay units with their ticks formula.",
         "",
         "#include <cstdint>",
         "",
         "namespace nHoldex100::nTriggerTables {",
         "",
         "inline constexpr std::int32_t kTypeDigitalEdge = %d;" % kinds["edge"][0],
         "inline constexpr std::int32_t kTypeDigitalLevel = %d;" % kinds["level"][0],
         "inline constexpr std::int32_t kTypeFixedSource = %d;" % kinds["fixed"][0],
         "// Accepted by the verifications; the trigger expert makes no input route.",
         "inline constexpr std::int32_t kTypesWithoutRoute[] = {%s};" % ", ".join(str(v) for v in kinds["noRoute"]),
         "// The sample timing under which only the fixed source is accepted.",
         "inline constexpr std::int32_t kSampleTimingFixedSourceOnly = %d;" % kinds["refusingTiming"],
         "inline constexpr char16_t kFixedSourceStart[] = u\"%s\";" % kinds["fixedSources"][0],
         "inline constexpr char16_t kFixedSourcePause[] = u\"%s\";" % kinds["fixedSources"][1],
         "",
         "struct tTriggerIDs {",
         "  std::uint32_t type, exportTerminals, source, condition, terminal;",
         "};",
         ""]
    for name in TRIGGERS:
        t = ids[name]
        o.append("inline constexpr tTriggerIDs k%sIDs{%d, %d, %d, %d, %d};" % (
            name.capitalize(), t["type"], t["export"], t["source"], t["condition"], members[name]["terminal"]))
    o += ["inline constexpr std::uint32_t kAttrStartDelay = %d;" % members["start"]["delay"],
          "inline constexpr std::uint32_t kAttrStartDelayUnits = %d;" % members["start"]["delayUnits"],
          "inline constexpr std::uint32_t kAttrPretriggerSamples = %d;" % members["reference"]["pretriggerSamples"],
          "",
          "enum class tDelayRounding { kFloorWithSlack, kCeilOfEightDecimals };",
          "// ticks = D, times the timebase rate t when perTimebase, over the sample-clock rate r when perRate.",
          "struct tDelayUnit {",
          "  std::int32_t units;",
          "  bool perTimebase;",
          "  bool perRate;",
          "  tDelayRounding rounding;",
          "};",
          ""]
    for u in delays:
        o.append("inline constexpr std::int32_t kDelayUnits%s = %d;" % (cxx_name(dict(units)[u["units"]]), u["units"]))
    o.append("inline constexpr tDelayUnit kDelayUnits[] = {")
    for u in delays:
        rounding = "kFloorWithSlack" if u["rounding"] == "floor" else "kCeilOfEightDecimals"
        o.append("    {%d, %s, %s, tDelayRounding::%s}," % (u["units"], str(u["perTimebase"]).lower(),
                                                           str(u["perRate"]).lower(), rounding))
    o += ["};", "", "}  // namespace nHoldex100::nTriggerTables", ""]
    sys.stdout.write("\n".join(o))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
