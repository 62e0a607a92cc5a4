#!/usr/bin/env python3
"""Writes the attribute hashes of the expert classes from the design documents.

Usage: tools/gen-attribute-hashes.py [--check] DOC.md [DOC.md ...]

Writes experts/framework/generated/attributeHashes.h and .cpp (with --check,
compares them with what is committed and fails on a difference).

The hash classes, their counts and forms are read from the table of the
section "Attribute map and attribute hashes", the ordered ID lists from its
bullet list (the sample-level list is derived by the rule the text states),
and the worked example of the thermocouple timing hash is checked against
the table generated for it. The run fails loudly when a count, a form or the
example does not come out as the documents state it.

Association tables: T[b0] (one-byte), T[b1] + T[b0] (two-byte) or
T[b1 + 1] + T[b0] (shifted), with b0 and b1 the two low bytes of the ID.
Every entry that serves no ID holds the count, so a stray lookup fails the
bound test at once. The search is deterministic (fixed seeds), so a rerun
gives the same tables.
"""

import os
import random
import re
import sys

from designText import load, section, table_after

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT_H = os.path.join(ROOT, "experts/framework/generated/attributeHashes.h")
OUT_CPP = os.path.join(ROOT, "experts/framework/generated/attributeHashes.cpp")

# Bullet titles of the ordered lists -> hash class.
LIST_TITLES = {
    "AI channel": "tAIChannelExpertAttributeHash",
    "AI conversion-level timing": "tAIConversionLevelTimingExpertAttributeHash",
    "AI device": "tAIDeviceExpertAttributeHash",
    "AI sample-level timing": "tAISampleLevelTimingExpertAttributeHash",
    "AI wiring": "tAIWiringSubExpertAttributeHash",
    "AO channel": "tAORefactorChannelExpertAttributeHash",
    "AO device": "tAORefactorDeviceExpertAttributeHash",
    "AO timing": "tAORefactorTimingExpertAttributeHash",
    "Thermocouple channel": "tBrindleAIChannelExpertAttributeHash",
    "Thermocouple device": "tBrindleDeviceExpertAttributeHash",
    "Thermocouple timing": "tBrindleTimingExpertAttributeHash",
}
FORMS = {"one-byte": "kOneByte", "two-byte": "kTwoByte", "shifted": "kShiftedTwoByte"}
NUMBER_WORDS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7, "eight": 8,
                "nine": 9, "ten": 10, "eleven": 11, "twelve": 12}

# ---------------------------------------------------------------- reading


def unqualified(cell):
    names = re.findall(r"`nHoldex100::(\w+)`", cell)
    if not names:
        sys.exit("no class name in: " + cell)
    return names


def id_list(text):
    return [int(x) for x in re.split(r",\s*", text.strip())]


def read_classes(sec):
    classes = []
    for row in table_after(sec, "| hash class | expert class that uses it | count | form |"):
        hash_class = unqualified(row[0])[0]
        if row[3] not in FORMS:
            sys.exit("unknown form: " + row[3])
        classes.append({"name": hash_class, "experts": unqualified(row[1]), "count": int(row[2]),
                        "form": row[3]})
    if len(classes) != 11:
        sys.exit("expected 11 hash classes, found %d" % len(classes))
    return classes


def read_lists(sec):
    start = sec.find("Ordered ID arrays")
    if start < 0:
        sys.exit("ordered ID arrays not found")
    lists = {}
    derived = None
    for m in re.finditer(r"^- ([A-Za-z -]+) \((\d+)\): (.*)$", sec[start:], re.M):
        title, count, body = m.group(1), int(m.group(2)), m.group(3)
        if title not in LIST_TITLES:
            sys.exit("unknown list: " + title)
        if re.fullmatch(r"[\d, ]+\.", body):
            ids = id_list(body[:-1])
            if len(ids) != count:
                sys.exit("%s: %d IDs listed, %d stated" % (title, len(ids), count))
            lists[title] = ids
        else:
            derived = (title, count, body)
    if derived is None:
        sys.exit("derived list not found")
    title, count, body = derived
    m = re.fullmatch(r"the conversion-level list without its first (\w+) IDs \((\d+) to (\d+)\) and without "
                     r"([\d, ]+); the remaining IDs keep their order\.", body)
    if not m:
        sys.exit("derived list rule not understood: " + body)
    base = lists["AI conversion-level timing"]
    first = NUMBER_WORDS[m.group(1)]
    if base[0] != int(m.group(2)) or base[first - 1] != int(m.group(3)):
        sys.exit("derived list: the first %d IDs are not %s to %s" % (first, m.group(2), m.group(3)))
    dropped = id_list(m.group(4))
    if any(d not in base[first:] for d in dropped):
        sys.exit("derived list: an ID to drop is not in the list")
    ids = [x for x in base[first:] if x not in dropped]
    if len(ids) != count:
        sys.exit("%s: %d IDs derived, %d stated" % (title, len(ids), count))
    lists[title] = ids
    if len(lists) != len(LIST_TITLES):
        sys.exit("expected %d lists, found %d" % (len(LIST_TITLES), len(lists)))
    return {LIST_TITLES[t]: v for t, v in lists.items()}


def read_example(sec):
    m = re.search(r"Example \(`nHoldex100::(\w+)`, ([\w-]+) form, count (\d+)\): (.*?); key = ([\d, ]+)\.", sec)
    if not m:
        sys.exit("example not found")
    entries = {int(a, 16): int(b) for a, b in re.findall(r"T\[0x([0-9A-Fa-f]+)\] = (\d+)", m.group(4))}
    other = int(re.search(r"all other entries (\d+)", m.group(4)).group(1))
    return {"name": m.group(1), "form": m.group(2), "count": int(m.group(3)), "entries": entries,
            "other": other, "keys": id_list(m.group(5))}


# ---------------------------------------------------------------- tables


def one_byte(ids):
    """Indexes in reverse export order, as the documents' example has them."""
    n = len(ids)
    if len({i & 0xFF for i in ids}) != n:
        sys.exit("one-byte form: two IDs share their low byte")
    table = [n] * 256
    keys = list(reversed(ids))
    for index, i in enumerate(keys):
        table[i & 0xFF] = index
    return table, keys


def two_byte(ids, shift, seed, limit=200000):
    """T[b1 + shift] + T[b0] onto 0..n-1 without collision, or None.

    Nodes are table entries, IDs are edges between their two entries. Entries
    that serve one column byte only (leaves) take any free index above their
    row's value and are placed last; the rest are searched depth first, with
    a check that the leaves can still be placed."""
    rnd = random.Random(seed)
    n = len(ids)
    row = [((i >> 8) & 0xFF) + shift for i in ids]
    col = [i & 0xFF for i in ids]
    rows = set(row)
    edges = {}
    for k in range(n):
        for x in sorted({row[k], col[k]}):
            edges.setdefault(x, []).append(k)
    leaves = {x for x, e in edges.items() if len(e) == 1 and x not in rows}
    leaf_rows = [row[k] for k in range(n) if col[k] in leaves]
    order = []
    remaining = sorted(x for x in edges if x not in leaves)
    while remaining:
        placed = set(order)

        def score(x):
            linked = sum(1 for k in edges[x] if row[k] == col[k] or (col[k] if row[k] == x else row[k]) in placed)
            return (linked, x in rows, len(edges[x]), rnd.random())

        x = max(remaining, key=score)
        order.append(x)
        remaining.remove(x)

    value = {}
    used = [False] * n
    visited = [0]

    def leaves_fit():
        bounds = sorted((value.get(r, 0) for r in leaf_rows), reverse=True)
        free = [index for index in range(n) if not used[index]]
        j, available = len(free) - 1, 0
        for placed, bound in enumerate(bounds):
            while j >= 0 and free[j] >= bound:
                available += 1
                j -= 1
            if available < placed + 1:
                return False
        return True

    def place(pos):
        visited[0] += 1
        if visited[0] > limit:
            return False
        if pos == len(order):
            return True
        x = order[pos]
        for v in range(n):
            taken = []
            for k in edges[x]:
                other = col[k] if row[k] == x else row[k]
                if row[k] == col[k]:
                    index = 2 * v
                elif other in value:
                    index = v + value[other]
                else:
                    continue
                if index >= n or used[index] or index in taken:
                    break
                taken.append(index)
            else:
                value[x] = v
                for index in taken:
                    used[index] = True
                if leaves_fit() and place(pos + 1):
                    return True
                for index in taken:
                    used[index] = False
                del value[x]
        return False

    if not place(0):
        return None
    for k in range(n):
        if col[k] in leaves:
            index = next(i for i in range(value[row[k]], n) if not used[i])
            used[index] = True
            value[col[k]] = index - value[row[k]]
    table = [n] * (256 + shift)
    for x, v in value.items():
        table[x] = v
    keys = [0] * n
    for k in range(n):
        keys[table[row[k]] + table[col[k]]] = ids[k]
    return table, keys


def lookup(form, table, keys, i):
    b0, b1 = i & 0xFF, (i >> 8) & 0xFF
    index = table[b0] if form == "one-byte" else table[b1 + (form == "shifted")] + table[b0]
    return index if index < len(keys) and keys[index] == i else 0xFFFFFFFF


def build(cls, ids):
    n = cls["count"]
    if len(ids) != n:
        sys.exit("%s: %d IDs, count %d" % (cls["name"], len(ids), n))
    if len(set(ids)) != n or any(i < 0 or i > 0xFFFF for i in ids):
        sys.exit("%s: IDs not distinct 16-bit values" % cls["name"])
    if cls["form"] == "one-byte":
        table, keys = one_byte(ids)
    else:
        result = None
        for seed in range(20):
            result = two_byte(ids, 1 if cls["form"] == "shifted" else 0, seed)
            if result:
                break
        if result is None:
            sys.exit("%s: no %s table found" % (cls["name"], cls["form"]))
        table, keys = result
    # The rule of the documents, checked over the whole 16-bit range and above.
    seen = set()
    for i in ids:
        index = lookup(cls["form"], table, keys, i)
        if index >= n or index in seen or lookup(cls["form"], table, keys, i + 0x10000) != 0xFFFFFFFF:
            sys.exit("%s: lookup of %d fails" % (cls["name"], i))
        seen.add(index)
    listed = set(ids)
    for i in range(0x10000):
        if i not in listed and lookup(cls["form"], table, keys, i) != 0xFFFFFFFF:
            sys.exit("%s: %d is found but not listed" % (cls["name"], i))
    if any(v > 0xFF for v in table) or any(v != n and v >= n for v in table):
        sys.exit("%s: table entry out of range" % cls["name"])
    return table, keys


def check_example(example, classes, built):
    cls = next(c for c in classes if c["name"] == example["name"])
    table, keys = built[example["name"]]
    if cls["form"] != example["form"] or cls["count"] != example["count"] or keys != example["keys"]:
        sys.exit("example of %s: form, count or keys differ" % example["name"])
    for b in range(256):
        if table[b] != example["entries"].get(b, example["other"]):
            sys.exit("example of %s: T[0x%02X] differs" % (example["name"], b))


# ---------------------------------------------------------------- C++ output

HEADER_NOTE = "// Generated by tools/gen-attribute-hashes.py from the design documents; do not edit.\n"


def stem(name):
    return name[1:-len("AttributeHash")]


def rows_of(values, per_row, label):
    out = []
    for start in range(0, len(values), per_row):
        chunk = ", ".join("%d" % v for v in values[start:start + per_row])
        out.append("    /* %s */ %s," % (label(start), chunk))
    return out


def emit_header(classes):
    out = ["#pragma once", "// The generated attribute hashes, one class per expert vocabulary, and their",
           "// catalogue. " + HEADER_NOTE[3:].rstrip("\n"), '#include "experts/framework/attributeHash.h"', "",
           "namespace nHoldex100 {", ""]
    for c in classes:
        out.append("// %s (%d IDs, %s form)" % (", ".join(c["experts"]), c["count"], c["form"]))
        out.append("class %s final : public tTableAttributeHash {" % c["name"])
        out.append(" public:")
        out.append("  %s() noexcept;" % c["name"])
        out.append("};")
        out.append("")
    out.append("// One entry per hash class, in the order of the documents' table.")
    out.append("struct tAttributeHashCatalogEntry {")
    out.append("  const char* hashClassName;")
    out.append("  const char* expertClassNames;  // comma-separated")
    out.append("  const iAttributeHash* hash;")
    out.append("};")
    out.append("inline constexpr std::uint32_t kAttributeHashClassCount = %d;" % len(classes))
    out.append("extern const tAttributeHashCatalogEntry kAttributeHashCatalog[kAttributeHashClassCount];")
    out.append("")
    out.append("}  // namespace nHoldex100")
    return "\n".join(out) + "\n"


def emit_source(classes, built, lists):
    out = [HEADER_NOTE, '#include "experts/framework/generated/attributeHashes.h"', "",
           "namespace nHoldex100 {", "namespace {", ""]
    for c in classes:
        s = stem(c["name"])
        table, keys = built[c["name"]]
        ordered = lists[c["name"]]
        n = c["count"]
        out.append("// %s" % c["name"])
        out.append("constexpr std::uint32_t k%sOrdered[%d] = {" % (s, n))
        out += rows_of(ordered, 10, lambda i: "%3d" % i)
        out.append("};")
        out.append("constexpr std::uint32_t k%sKeys[%d] = {" % (s, n))
        out += rows_of(keys, 10, lambda i: "%3d" % i)
        out.append("};")
        out.append("constexpr std::uint8_t k%sAssociation[%d] = {" % (s, len(table)))
        out += rows_of(table, 16, lambda i: "0x%03X" % i)
        out.append("};")
        out.append("constexpr tAttributeHashTables k%sTables{" % s)
        out.append("    .form = tAttributeHashForm::%s," % FORMS[c["form"]])
        out.append("    .count = %d," % n)
        out.append("    .ordered = k%sOrdered," % s)
        out.append("    .keys = k%sKeys," % s)
        out.append("    .association = k%sAssociation," % s)
        out.append("    .associationSize = %d," % len(table))
        out.append("};")
        out.append("")
    for c in classes:
        out.append("const %s k%sInstance;" % (c["name"], stem(c["name"])))
    out.append("")
    out.append("}  // namespace")
    out.append("")
    for c in classes:
        s = stem(c["name"])
        out.append("%s::%s() noexcept : tTableAttributeHash(k%sTables) {}" % (c["name"], c["name"], s))
    out.append("")
    out.append("const tAttributeHashCatalogEntry kAttributeHashCatalog[kAttributeHashClassCount] = {")
    for c in classes:
        experts = ", ".join("nHoldex100::" + e for e in c["experts"])
        out.append("    {.hashClassName = \"nHoldex100::%s\"," % c["name"])
        out.append("     .expertClassNames = \"%s\"," % experts)
        out.append("     .hash = &k%sInstance}," % stem(c["name"]))
    out.append("};")
    out.append("")
    out.append("}  // namespace nHoldex100")
    return "\n".join(out) + "\n"


def main():
    args = sys.argv[1:]
    check = "--check" in args
    docs = load([a for a in args if a != "--check"])
    sec = section(docs, "Attribute map and attribute hashes")
    classes = read_classes(sec)
    lists = read_lists(sec)
    for c in classes:
        if c["name"] not in lists:
            sys.exit("no ordered list for " + c["name"])
    built = {c["name"]: build(c, lists[c["name"]]) for c in classes}
    check_example(read_example(sec), classes, built)
    outputs = {OUT_H: emit_header(classes), OUT_CPP: emit_source(classes, built, lists)}
    failed = False
    for path, text in outputs.items():
        if check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    print("differs: " + os.path.relpath(path, ROOT))
                    failed = True
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
