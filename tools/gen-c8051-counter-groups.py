#!/usr/bin/env python3
"""Writes experts/counter/generated/c8051CounterGroups.h from the design documents.

Usage: tools/gen-c8051-counter-groups.py DOC.md... > experts/counter/generated/c8051CounterGroups.h

Reads the counter attribute groups: the timing group's member table and its
registration order, the device, channel, base measurement, timebase
measurement and base generation groups' member lists and registration
orders, and the measurement experts' groups: the event-counting table, the
period and frequency table (two ID columns), the prose lists of the pulse
width, semi-period and two-edge separation groups and of the three position
groups, and the pulse generation expert's three groups (one table row each).
For each group it writes an X-macro of its members in member order
(A(type, name, ID) for an attribute, M(type, name) for anything else) and
its registration order. Fails unless the counts the section states hold:
24 timing members of which 21 are registered, one device attribute, 4
channel, 4 base measurement, 5 timebase measurement and 12 base generation
attributes, 5 count-events, 8 period, 8 frequency, 5 pulse-width, 5
semi-period, 7 two-edge, 7 position, 3 angular and 3 linear attributes (the
measurement groups registered in member order), the pulse groups' 4
frequency, 4 time and 3 ticks attributes at the initializer entries 18, 19
and 17 (registered in member order), and unless every registered ID is a
member.
"""

import re
import sys

import designText

SECTION = "Counter attribute map and attribute groups"
MEASUREMENT_SECTION = "Counter measurement experts"
PULSE_SECTION = "Pulse generation expert and pulse-train update scaler"

SIMPLE_TYPES = {
    "u32": "tU32",
    "u64": "tU64",
    "f64": "tF64",
    "string": "tText",
    "string list": "tTextList",
    "i32 observable": "tObservableI32",
}


def fail(message):
    sys.exit("gen-c8051-counter-groups: " + message)


def cpp_type(text):
    text = text.strip()
    if text in SIMPLE_TYPES:
        return SIMPLE_TYPES[text]
    m = re.fullmatch(r"`(t\w+)`", text)
    if m:
        return "tEnum<nZundra100::%s>" % m.group(1)
    m = re.fullmatch(r"`(n\w+::t\w+)`", text)
    if m:
        return m.group(1)
    fail("unknown type: %r" % text)


def camel(words, attribute_id):
    words = re.sub(r"\(.*?\)", "", words).split()
    if not words:
        return "attribute%d" % attribute_id
    return words[0][0].lower() + words[0][1:] + "".join(w[0].upper() + w[1:] for w in words[1:])


def id_list(text):
    return [int(x) for x in re.findall(r"\d+", text)]


def timing_group(sec):
    rows = designText.table_after(sec, "| member | ID | type |", fail=fail)
    members = []
    for member, ident, kind, _ in rows:
        t = cpp_type(kind)
        if ident:
            i = int(ident)
            members.append(("A", t, camel(member, i), i))
        elif member == "(string list, not registered)":
            members.append(("A", t, "unregisteredList", 0))
        else:
            members.append(("M", t, camel(member, 0), 0))
    m = re.search(r"Registration order of the timing group[^:]*: ([\d, ]+) \((\d+) IDs\)", sec)
    if not m:
        fail("timing registration order not found")
    order = id_list(m.group(1))
    if len(order) != int(m.group(2)):
        fail("timing order holds %d IDs, the text says %s" % (len(order), m.group(2)))
    return members, order


# "323 timebase source (string, default ...)" or "328 (u32)".
ITEM = re.compile(r"(\d{3,5}) ([A-Za-z ]*?)\s*\(((?:`[\w:]+`)|string list|string|u32|u64|f64)[,;)]")


def listed_group(sec, start, stop):
    a = sec.find(start)
    if a < 0:
        fail("group not found: " + start)
    b = sec.find(stop, a)
    text = sec[a:b if b >= 0 else len(sec)]
    members = [("A", cpp_type(k), camel(w, int(i)), int(i)) for i, w, k in ITEM.findall(text)]
    m = re.search(r"Registration order: ([\d, ]+)\.", text)
    order = id_list(m.group(1)) if m else [i for _, _, _, i in members]
    return members, order


def concrete_group(sec, marker):
    """A concrete expert's group: the first ID/type/role table after marker;
    members register in member order."""
    a = sec.find(marker)
    if a < 0:
        fail("group not found: " + marker)
    rows = designText.table_after(sec[a:], "| ID | type | role |", fail=fail)
    members = []
    for ident, kind, role, _ in rows:
        i = int(ident)
        name = "attribute%d" % i if role.startswith("held") else camel(role, i)
        members.append(("A", cpp_type(kind), name, i))
    return members, [i for _, _, _, i in members]


def period_and_frequency(sec):
    """The shared table: period ID, frequency ID, type ("a / b" gives each
    its own), role."""
    rows = designText.table_after(sec, "| period ID | frequency ID | type | role |", fail=fail)
    period, frequency = [], []
    for row in rows:
        kinds = [k.strip() for k in row[2].split(" / ")]
        name = camel(row[3], 0)
        for group, ident, kind in ((period, row[0], kinds[0]), (frequency, row[1], kinds[-1])):
            group.append(("A", cpp_type(kind), name, int(ident)))
    return (period, [i for _, _, _, i in period]), (frequency, [i for _, _, _, i in frequency])


# "6314 input terminal (string, ...)", "6320 input terminal and": an ID and
# its role, the type where the text gives one.
PROSE_ITEM = re.compile(r"(\d{4}) ([a-z ]+?)(?: \(((?:`\w+`)|string|u32|f64)[,;)]|(?= and |\s*\(|\s*[,;.]|$))")


def timebase_groups(sec):
    """Pulse width, semi-period and two-edge separation: the shared start
    (minimum, maximum, the units of each), then each group's own items; an
    item without a type takes that of the last item of the same role word."""
    m = re.search(r"begin alike: (\d+) (minimum) and (\d+) (maximum) \((f64);.*?then the (units) \((`\w+`),"
                  r"[^:]*: (\d+), (\d+) and (\d+) respectively\)\.(.*?)\n", sec, re.S)
    if not m:
        fail("the timebase measurement groups' text not found")
    common = [("A", cpp_type(m.group(5)), m.group(2), int(m.group(1))),
              ("A", cpp_type(m.group(5)), m.group(4), int(m.group(3)))]
    units = [int(m.group(i)) for i in (8, 9, 10)]
    rest = m.group(11)
    parts = re.search(r"Pulse width continues with (.*?); semi-period with (.*?); two-edge separation with (.*)$",
                      rest.strip(), re.S)
    if not parts:
        fail("the timebase measurement groups' own items not found")
    seen = {}
    groups = []
    for n, text in enumerate(parts.groups()):
        text = re.sub(r"\(same [^)]*\)", "", text)
        members = common + [("A", cpp_type(m.group(7)), m.group(6), units[n])]
        for ident, role, kind in PROSE_ITEM.findall(text):
            word = role.split()[-1]
            if kind:
                seen[word] = cpp_type(kind)
            if word not in seen:
                fail("no type for %s %s" % (ident, role))
            members.append(("A", seen[word], camel(role, int(ident)), int(ident)))
        groups.append((members, [i for _, _, _, i in members]))
    return groups


# "4472 f64 frequency: 100.0, [0.029802322 .. 366.210938]"
PULSE_MEMBER = re.compile(r"(\d{3,5}) ((?:`\w+`)|u32|f64) ([a-z ]+):")


def pulse_groups(sec):
    """The pulse generation expert's groups: one table row per group, its
    members in one cell, separated by semicolons."""
    rows = designText.table_after(sec, "| group | entry | members", fail=fail)
    groups = {}
    for group, entry, cell, *_ in rows:
        name = group.strip("`")
        members = []
        for item in cell.split("; "):
            m = PULSE_MEMBER.match(item.strip())
            if not m:
                fail("%s: member not understood: %r" % (name, item))
            i = int(m.group(1))
            members.append(("A", cpp_type(m.group(2)), camel(m.group(3), i), i))
        groups[name] = (int(entry), (members, [i for _, _, _, i in members]))
    return groups


def check(name, members, order, count, registered):
    ids = [i for kind, _, _, i in members if kind == "A" and i != 0]
    if len(members) != count:
        fail("%s: %d members, expected %d" % (name, len(members), count))
    if len(order) != registered or len(set(order)) != len(order):
        fail("%s: registration order %s, expected %d distinct IDs" % (name, order, registered))
    if set(order) - set(ids):
        fail("%s: registered IDs that are no member: %s" % (name, sorted(set(order) - set(ids))))


def emit(out, macro, name, members, order):
    out.append("#define %s(A, M) \\" % macro)
    for i, (kind, t, member, ident) in enumerate(members):
        tail = " \\" if i + 1 < len(members) else ""
        if kind == "A":
            out.append("  A(%s, %s, %d)%s" % (t, member, ident, tail))
        else:
            out.append("  M(%s, %s)%s" % (t, member, tail))
    out.append("inline constexpr std::uint32_t k%sRegistrationOrder[] = {%s};" % (name, ", ".join(map(str, order))))
    out.append("")


def main(paths):
    docs = designText.load(paths)
    sec = designText.section(docs, SECTION, fail=fail)
    groups = []
    timing = timing_group(sec)
    check("timing", *timing, 24, 21)
    groups.append(("HOLVARU_C8051_TIMING_MEMBERS", "Timing", timing))
    for name, macro, start, stop, count in [
        ("Device", "HOLVARU_C8051_DEVICE_MEMBERS", "*Device group*", "*Timing group*", 1),
        ("Channel", "HOLVARU_C8051_CHANNEL_MEMBERS", "*Channel group*", "*Base measurement group*", 4),
        ("BaseMeasurement", "HOLVARU_C8051_BASE_MEASUREMENT_MEMBERS", "*Base measurement group*",
         "*Timebase measurement group*", 4),
        ("TimebaseMeasurement", "HOLVARU_C8051_TIMEBASE_MEASUREMENT_MEMBERS", "*Timebase measurement group*",
         "*Base generation group*", 5),
        ("BaseGeneration", "HOLVARU_C8051_BASE_GENERATION_MEMBERS", "*Base generation group*", "**Interfaces**", 12),
    ]:
        members, order = listed_group(sec, start, stop)
        check(name, members, order, count, count)
        groups.append((macro, name, (members, order)))
    measurement = designText.section(docs, MEASUREMENT_SECTION, fail=fail)
    count_events = concrete_group(measurement, "`tCountEventsAttributes` (entry 13):")
    check("count events", *count_events, 5, 5)
    groups.append(("HOLVARU_C8051_COUNT_EVENTS_MEMBERS", "CountEvents", count_events))
    period, frequency = period_and_frequency(measurement)
    check("period", *period, 8, 8)
    check("frequency", *frequency, 8, 8)
    groups.append(("HOLVARU_C8051_PERIOD_MEMBERS", "Period", period))
    groups.append(("HOLVARU_C8051_FREQUENCY_MEMBERS", "Frequency", frequency))
    for (macro, name, count), group in zip(
        [("HOLVARU_C8051_PULSE_WIDTH_MEMBERS", "PulseWidth", 5), ("HOLVARU_C8051_SEMI_PERIOD_MEMBERS", "SemiPeriod", 5),
         ("HOLVARU_C8051_TWO_EDGE_MEMBERS", "TwoEdge", 7)], timebase_groups(measurement)):
        check(name, *group, count, count)
        groups.append((macro, name, group))
    for name, macro, start, stop, count in [
        ("Position", "HOLVARU_C8051_POSITION_MEMBERS", "`tPositionAttributes` (entry 7):",
         "`tPositionAngularAttributes`", 7),
        ("PositionAngular", "HOLVARU_C8051_POSITION_ANGULAR_MEMBERS", "`tPositionAngularAttributes` (entry 8):",
         "`tPositionLinearAttributes`", 3),
        ("PositionLinear", "HOLVARU_C8051_POSITION_LINEAR_MEMBERS", "`tPositionLinearAttributes` (entry 9):",
         "The units value", 3),
    ]:
        members, order = listed_group(measurement, start, stop)
        check(name, members, order, count, count)
        groups.append((macro, name, (members, order)))
    pulse = pulse_groups(designText.section(docs, PULSE_SECTION, fail=fail))
    for group, macro, name, entry, count in [
        ("tPGAsFreqAttributes", "HOLVARU_C8051_PULSE_FREQUENCY_MEMBERS", "PulseFrequency", 18, 4),
        ("tPGAsTimeAttributes", "HOLVARU_C8051_PULSE_TIME_MEMBERS", "PulseTime", 19, 4),
        ("tPGAsTicksAttributes", "HOLVARU_C8051_PULSE_TICKS_MEMBERS", "PulseTicks", 17, 3),
    ]:
        if group not in pulse:
            fail("pulse group not found: " + group)
        found_entry, members = pulse.pop(group)
        if found_entry != entry:
            fail("%s: initializer entry %d, expected %d" % (group, found_entry, entry))
        check(group, *members, count, count)
        groups.append((macro, name, members))
    if pulse:
        fail("unexpected pulse groups: %s" % sorted(pulse))
    out = [
        "#pragma once",
        "// The C8051 counter attribute groups: each group's members in member order (A: an attribute and its",
        "// ID, M: anything else) and its registration order. Generated by tools/gen-c8051-counter-groups.py.",
        "",
        "#include <cstdint>",
        "",
        "// clang-format off",
    ]
    for macro, name, (members, order) in groups:
        emit(out, macro, name, members, order)
    out[-1:] = ["// clang-format on"]
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
