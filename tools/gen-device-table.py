#!/usr/bin/env python3
"""Writes runtime/core/deviceTable.cpp from the design documents.

Usage: tools/gen-device-table.py DOC.md [DOC.md ...] > runtime/core/deviceTable.cpp

The tables are read from the documents' markdown tables and lists (found by
their section titles); what the documents give only as prose is decoded by
the small parsers below. Descriptions whose contents are equal are emitted
once and shared between records, as are physical-channel entries, their
terminal-configuration and usage lists and the candidate intervals. The run
fails loudly when a count does not come out as the documents state it.
"""

import importlib.util
import os
import re
import sys

from designText import load, section, sections, table_after

# ---------------------------------------------------------------- reading


def record_list(cell):
    """'2, 3', '4 to 8', '20, 21, 26, 27', '10 to 15 and 17 to 38' -> list of ints."""
    out = []
    for part in re.split(r",|\band\b", cell):
        part = part.strip()
        if not part:
            continue
        m = re.fullmatch(r"(\d+) to (\d+)", part)
        if m:
            out += list(range(int(m.group(1)), int(m.group(2)) + 1))
        else:
            out.append(int(part))
    return out


def names_list(cell):
    """'ai0 to ai7', 'ai0, ai1, _sensor0_10v', '_cjtemp0 to _cjtemp3' -> names."""
    out = []
    for part in cell.split(","):
        part = part.strip()
        m = re.fullmatch(r"(\w*?)(\d+) to (\w*?)(\d+)", part)
        if m:
            out += [m.group(1) + str(i) for i in range(int(m.group(2)), int(m.group(4)) + 1)]
        elif m2 := re.fullmatch(r"(_sensor)(\d+)_ID to _sensor(\d+)_ID", part):
            out += ["_sensor%d_ID" % i for i in range(int(m2.group(2)), int(m2.group(3)) + 1)]
        elif part:
            out.append(part)
    return out


# ---------------------------------------------------------------- C output


class Emitter:
    """Emits constant objects once per distinct contents."""

    def __init__(self):
        self.exported = []
        self.lines = []
        self.seen = {}
        self.count = {}

    def _define(self, prefix, ctype, init, key, array):
        if key in self.seen:
            return self.seen[key]
        n = self.count.get(prefix, 0)
        self.count[prefix] = n + 1
        name = "%s%d" % (prefix, n)
        self.lines.append((name, ctype, init, array))
        self.seen[key] = name
        return name

    def obj(self, prefix, ctype, init, key=None):
        return self._define(prefix, ctype, init, (ctype, init) if key is None else key, False)

    def export_array(self, name, ctype, items):
        """An array with external linkage, declared in the header."""
        init = "{" + ", ".join(items) + "}"
        self.exported.append((name, ctype, init, True))
        self.seen[("array", ctype, init)] = name
        return name

    def array(self, prefix, ctype, items):
        init = "{" + ", ".join(items) + "}"
        return self._define(prefix, ctype, init, ("array", ctype, init), True)


# ---------------------------------------------------------------- designated output


def struct_fields(header_texts):
    """Field names and types, in declaration order, of every struct the headers define."""
    structs = {}
    for text in header_texts:
        for m in re.finditer(r"^struct (\w+) \{\n(.*?)^\};", text, re.M | re.S):
            fields = []
            for line in m.group(2).split("\n"):
                line = line.split("//")[0].strip()
                line = re.sub(r"\s*=\s*[^=]*;$", ";", line)  # a default member initializer
                if not line.endswith(";") or "(" in line or line.startswith(("static", "using", "constexpr")):
                    continue
                fm = re.fullmatch(r"(.+?)\s*\b(\w+)(\[[^\]]*\])?;", line)
                if not fm:
                    sys.exit("field not understood: " + line)
                fields.append((fm.group(2), fm.group(1).strip(), fm.group(3) is not None))
            structs[m.group(1)] = fields
    return structs


def split_items(init):
    """Top-level items of a braced initializer, with quotes and nested braces kept whole."""
    assert init.startswith("{") and init.endswith("}"), init
    items, depth, quoted, current = [], 0, False, ""
    body = init[1:-1]
    i = 0
    while i < len(body):
        ch = body[i]
        if quoted and ch == "\\":
            current += body[i:i + 2]
            i += 2
            continue
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "{":
            depth += 1
        elif not quoted and ch == "}":
            depth -= 1
        if not quoted and depth == 0 and ch == ",":
            items.append(current.strip())
            current = ""
        else:
            current += ch
        i += 1
    if current.strip():
        items.append(current.strip())
    return items


class Designator:
    """Turns positional initializers into designated ones, using the field
    names of the headers, so a reviewer can tell which value is which."""

    def __init__(self, structs):
        self.structs = structs

    def inline(self, ctype, init):
        fields = self.structs.get(ctype)
        if fields is None:
            return init
        items = split_items(init)
        if len(items) != len(fields):
            sys.exit("%s: %d values for %d fields: %s" % (ctype, len(items), len(fields), init))
        return "{" + ", ".join(".%s = %s" % (f, self.inline(t, v) if not a else v)
                               for (f, t, a), v in zip(fields, items)) + "}"

    def definition(self, name, ctype, init, array):
        base = ctype[len("const "):] if ctype.startswith("const ") and not ctype.endswith("*") else ctype
        if array:
            if base in self.structs:
                items = split_items(init)
                body = "".join("    %s,\n" % self.inline(base, v) for v in items)
                return "constexpr %s %s[] = {\n%s};" % (ctype, name, body)
            return "constexpr %s %s[] = %s;" % (ctype, name, init)
        fields = self.structs.get(base)
        if fields is None:
            return "constexpr %s %s = %s;" % (ctype, name, init)
        items = split_items(init)
        if len(items) != len(fields):
            sys.exit("%s %s: %d values for %d fields" % (ctype, name, len(items), len(fields)))
        body = "".join("    .%s = %s,\n" % (f, self.inline(t, v) if not a else v)
                       for (f, t, a), v in zip(fields, items))
        return "constexpr %s %s = {\n%s};" % (ctype, name, body)


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def wstr(s):
    return 'u"' + s + '"'


def u32(v):
    return "%du" % v if v < 0x80000000 else "0x%Xu" % v


def f64(v):
    r = repr(float(v))
    return r if ("e" in r or "." in r) else r + ".0"


def ptr(name):
    return "&" + name if name else "nullptr"


def tag(s):
    assert len(s) == 4, s
    return "{" + ", ".join("'%s'" % c for c in s) + "}"


# ---------------------------------------------------------------- choices

# Channel-side values that no document gives, each with the reason for it.
CHOICES = {
    "one-resolution flag": (1, "no record names a second resolution, so 10083 keeps the converter's own"),
    "alternate resolution": ("resolution", "with one resolution the alternate one is the converter's"),
    "unsigned-data word": (0, "every converter of the table delivers two's-complement codes"),
    "coefficient scale": ((1.0, 0), "no record scales its coefficients: scale 1, disabled"),
    "bridge limits": ("widest bridge candidate", "the bridge input spans the widest V/V interval it offers"),
    "bridge nominal resistance": (0.0, "the quarter-bridge completion reads the channel's 6124, never this"),
    "bridge first word": (0, "read by nothing"),
    "scan-list capacity": (0, "9047 answered 0 before the scan blocks existed and still does"),
    "pair offset": ("from the differential channels and terminal map",
                    "the negative terminal of channel p sits pair-offset keys above p in the terminal map "
                    "(8 entries over 8 channels pair ai0 with ai4; 2n entries over n channels put the second "
                    "block at 8 for up to 4 channels, else at n); no map: 0"),
    "second width": ("bytes per sample", "read by no channel; the container width"),
    "conversion ticks elsewhere": ("convert divisor",
                                   "conversion-level converters convert at their one-channel divisor; equal "
                                   "fastest and slowest ticks keep the variable-rate warnings off"),
    "current and voltage options": ("first offered of the unit, else the unspecified option",
                                    "read by no expert; the first offered option of each unit"),
    "maximum voltage option": ("unspecified", "no current-only table states one"),
    "conditional options": ("none", "no table states one"),
    "cold-junction list": (None, "no record offers 10760"),
    "transfer capabilities": ((0, 0, 0, "bytes per sample", 0, 0),
                              "no record states fields 4 to 9: the flags 4, 5, 6, 8 and 9 are 0 (no user transfer "
                              "record, no immediate DMA without a buffer, no 8972), field 7 the container width"),
    "on-board buffer block": ((0, 0, 0, 0), "no record states one; value 0 keeps 12288 at 0 on a pre-triggered "
                              "transfer"),
    "transfer-block word": (0, "no record states the family's transfer-block word"),
    "endpoint byte": (0, "no record states the input endpoint; 0 names the default one"),
}


# ---------------------------------------------------------------- physical values

PREFIX = {"f": -15, "p": -12, "n": -9, "u": -6, "m": -3, "": 0, "k": 3, "M": 6}
UNIT = {"V/V": -2, "dB": -1, "V": 1, "A": 2, "Vrms": 3, "Arms": 4, "ohm": 5}


def phys(text, default_unit=None):
    m = re.fullmatch(r"(-?\d+)(?: ([fpnumkM]?)(V/V|V|A|ohm))?", text.strip())
    if not m:
        sys.exit("bad physical value: " + text)
    if m.group(3) is None:
        return (int(m.group(1)), default_unit[0], default_unit[1])
    return (int(m.group(1)), PREFIX[m.group(2)], UNIT[m.group(3)])


def phys_decimal(text):
    """'2.5 V', '500 \u00b5A (500 x 10^-6 A)', '20 mA', '0 V' -> (mantissa, exponent, unit), the
    largest exponent of three that keeps the mantissa whole."""
    m = re.match(r"(\d+(?:\.\d+)?) ([\u00b5u]|m)?(V|A)\b", text.strip())
    if not m:
        sys.exit("bad option value: " + text)
    value = float(m.group(1)) * {None: 1, "m": 1e-3, "u": 1e-6, "\u00b5": 1e-6}[m.group(2)]
    unit = UNIT[m.group(3)]
    for exp in (6, 3, 0, -3, -6, -9, -12, -15):
        mant = value / 10 ** exp
        if value == 0 and exp != 0:
            continue
        if abs(mant - round(mant)) < 1e-9 and (round(mant) != 0 or value == 0):
            return (int(round(mant)), exp, unit)
    sys.exit("option value not whole: " + text)


def interval(text):
    low, high = text.split(" to ")
    hv = phys(high)
    lv = phys(low, (hv[1], hv[2]))
    return (lv, hv)


# ---------------------------------------------------------------- main


def ao_range_values(sec):
    """The range data of the AO records, from the paragraph that lists them by group."""
    m = re.search(r"Values in this system's device table: (.*?)\n", sec)
    if not m:
        sys.exit("AO range values not found")
    text = m.group(1)
    groups = {}
    for key, pattern in (("Lxxx", r"the two Lxxx groups use (\d+)-bit DACs, (.*?); the qBay voltage"),
                         ("voltage", r"the qBay voltage modules (\d+)-bit, (.*?); the qBay current"),
                         ("current", r"the qBay current module (\d+)-bit, (.*?)\. All have")):
        g = re.search(pattern, text)
        if not g:
            sys.exit("AO range group not found: " + key)
        body = g.group(2)
        refs = re.search(r"reference values \{([\d., ]+)\}", body)
        uni = re.search(r"unipolar high ([\d.]+)|high ([\d.]+)\)", body)
        limits = re.search(r"output limits (−?[\d.]+) to (−?[\d.]+)", body)
        entry = {"bits": int(g.group(1)), "refs": [float(x) for x in refs.group(1).split(",")],
                 "unipolar": None if "no unipolar range" in body else float(next(x for x in uni.groups() if x))}
        if limits:
            entry["limits"] = tuple(float(x.replace("−", "-")) for x in limits.groups())
        groups[key] = entry
    tail = text[text.index("All have"):]
    offsets = re.search(r"offset values \{([\d., ]+)\}", tail)
    ext = re.search(r"external ranges ([\d.]+) to ([\d.]+)", tail)
    assert ext.group(1) == ext.group(2), ext.groups()
    assert "no source-name lists" in tail and "no audio range" in tail, tail
    groups["offsets"] = [float(x) for x in offsets.group(1).split(",")]
    groups["external"] = float(ext.group(1))
    groups["codeOffsetMode"] = int(re.search(r"`codeOffsetMode` (\d+)", tail).group(1))
    groups["variant"] = int(re.search(r"`rangeErrorVariant` (\d+)", tail).group(1))
    # The voltage groups give their output limits; the current module's come from its current range.
    assert "limits" in groups["Lxxx"] and "limits" in groups["voltage"], groups
    return groups


# ---------------------------------------------------------------- analog output
# The analog-output fields beyond the reflector's AO table: the output experts'
# words of the AO description, its class-name block and transfer defaults,
# and the family-block words those experts read. Kept together so the other
# generators' edits do not meet them.

AO_CLASS_NAME_COUNT = 15
# Our positions in the class-name block; the others stay "".
AO_CLASS_SLOTS = ("dacSupervisor", "timingControllerSupervisor", "immediateTransferSupervisor",
                  "immediateTransferPrimitiveFactory", "bulkTransferSupervisor", "timingExpertClass")


def ao_expert_words(services):
    """The AO description's words of the output experts, by the record group
    ("multifunction" for the Lxxx records, "modules" for the qBay carriers)."""
    m = re.search(r"- `tAODescription`: fields read by subsystem 5, by role: (.*?)\n", services)
    if not m:
        sys.exit("AO description fields of the output experts not found")
    text = m.group(1)

    def both(pattern):
        g = re.search(pattern, text)
        if not g:
            sys.exit("AO field not found: " + pattern)
        return {"multifunction": int(g.group(1)), "modules": int(g.group(2))}

    def one(pattern):
        g = re.search(pattern, text)
        if not g:
            sys.exit("AO field not found: " + pattern)
        v = int(g.group(1))
        return {"multifunction": v, "modules": v}

    words = {
        "sampleWidth": one(r"u32 sample width \((\d+)\)"),
        "fifoSize": both(r"onboard FIFO size in samples \((\d+) multifunction, (\d+) modules\)"),
        "consecutiveChannelFlag": one(r"consecutive-channel flag \((\d+)\)"),
        "chunkCountField": both(r"chunk-count field \((\d+) multifunction, (\d+) modules;"),
        "minimumSampleCount": one(r"minimum sample count \((\d+)\)"),
        "chunkSize": one(r"chunk size \((\d+)\)"),
        "startDelayMinimum": one(r"start-delay minimum \((\d+)\)"),
        "startDelayMaximum": one(r"start-delay minimum \(\d+\) and maximum \((\d+)\)"),
        "minimumDivisor": both(r"minimum divisor \((\d+) = no hardware timing on the multifunction devices, (\d+) on the modules\)"),
        "maximumDivisor": one(r"maximum divisor \((\d+)\)"),
        "query6287Flag": one(r"6287-query flag \((\d+)\)"),
        "defaultTransferSelector": both(r"default-transfer selector \((\d+) multifunction, (\d+) modules\)"),
        "runTimeRateFlag": one(r"run-time-rate flag \((\d+)\)"),
    }
    g = re.search(r"rate divider \((\d+) on the 4-channel output modules, (\d+) on the 16-channel ones", text)
    words["rateDivider"] = {4: int(g.group(1)), 16: int(g.group(2))}
    g = re.search(r"a block of (\d+) narrow class names", text)
    if int(g.group(1)) != AO_CLASS_NAME_COUNT:
        sys.exit("the AO class-name block holds %s names" % g.group(1))
    g = re.search(r"transfer-defaults block \{u32 (\d+), u32 (\d+), u32 default block count (\d+), "
                  r"f64 ([-\d.]+), f64 ([-\d.]+), f64 ([-\d.]+)\}", text)
    words["transferDefaults"] = [int(x) for x in g.groups()[:3]] + [float(x) for x in g.groups()[3:]]
    return words


def ao_class_names(docs):
    """The class names the output experts take from the AO description, by
    record group; the K417 carrier has a DAC supervisor of its own."""
    dev = section(docs, "Analog output device expert")
    compile_ = section(docs, "Analog output device compile, transfers and control operations")
    timing = section(docs, "Analog output timing expert")
    g = re.search(r"\(for example \"([^\"]+)\", \"([^\"]+)\", \"([^\"]+)\"; the module carrier with the K417 module "
                  r"names \"([^\"]+)\"\)", dev)
    dac, immediate, bulk, dac_k417 = g.groups()
    expert = re.search(r"timing-expert entry names `([^`]+)`", dev).group(1)
    factory = re.search(r"immediate-transfer primitive-factory entry \(\"([^\"]+)\" in every record", compile_).group(1)
    g = re.search(r"timing-controller supervisor entry \(\"([^\"]+)\" on the module carriers, empty on the "
                  r"multifunction devices\)", timing)
    controller = g.group(1)
    names = {}
    for group, ctl in (("multifunction", ""), ("modules", controller)):
        names[group] = {"dacSupervisor": dac, "timingControllerSupervisor": ctl,
                        "immediateTransferSupervisor": immediate, "immediateTransferPrimitiveFactory": factory,
                        "bulkTransferSupervisor": bulk, "timingExpertClass": expert}
    names["K417"] = dict(names["modules"], dacSupervisor=dac_k417)
    return names


def ao_expert_fields(E, words, names, group, name_key, channels, row):
    """The initializer items that follow the reflector's AO fields for one record."""
    # The reflector's fields serve the same roles; where they give the value, they must agree.
    assert words["sampleWidth"][group] == 2 and words["fifoSize"][group] == row["fifoSize"], (group, row)
    assert words["minimumDivisor"][group] == row["minimumDivisor"], (group, row)
    if group == "modules":
        assert words["rateDivider"][channels] == row["rateDivider"], (channels, row)
        assert words["maximumDivisor"][group] == row["maximumDivisor"], row
    slots = names[name_key]
    block = E.obj("kAOClassNames", "tAOClassNames",
                  "{{%s}}" % ", ".join(cstr(slots.get(s, "")) for s in AO_CLASS_SLOTS +
                                       ("",) * (AO_CLASS_NAME_COUNT - len(AO_CLASS_SLOTS))))
    t = words["transferDefaults"]
    defaults = E.obj("kAOTransferDefaults", "tAOTransferDefaults",
                     "{%du, %du, %du, %s, %s, %s}" % (t[0], t[1], t[2], f64(t[3]), f64(t[4]), f64(t[5])))
    return "%du, %du, %s, %du, %s, %du, %du, &%s, %du, &%s" % (
        words["chunkCountField"][group], words["minimumSampleCount"][group], u32(words["chunkSize"][group]),
        words["startDelayMinimum"][group], u32(words["startDelayMaximum"][group]), words["query6287Flag"][group],
        words["defaultTransferSelector"][group], block, words["runTimeRateFlag"][group], defaults)


# The family-block words the output experts read. The output text places its two
# 6287 flags right after the DMA transfer selector, but that word is
# familyFlagA (1 in every family-4 record); the two flags are the words that
# are 0 in every record: the fourth (also the reflector's 9020 answer) and
# the fifth (familyFlagB, the 6287-capability flag): see the family blocks
# in main, whose fourth and fifth words are 0.

def ai_timing_ranges(docs):
    """Per product number: the continuous ranges (lo, hi) of attributes 4917
    and 6379 that the product's AI timing initializer sets (None without a
    row), read by the initializer generator's own parser."""
    here = os.path.dirname(os.path.abspath(__file__))
    spec = importlib.util.spec_from_file_location("genInitializers", os.path.join(here, "gen-initializers.py"))
    gen = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(gen)
    bodies, products = {}, {}
    for fn in (gen.first_share_ai, gen.second_share):
        b, p = fn([docs])
        bodies.update(b)
        for num, roles in p.items():
            products.setdefault(num, {}).update(roles)
    ranges = {}
    for num, roles in products.items():
        if "AITiming" not in roles:
            continue
        found = {}
        for step in bodies[roles["AITiming"]]:
            if step.id in (4917, 6379):
                if step.range is None or step.range[0] != "continuous":
                    sys.exit("product 0x%X: attribute %d has no continuous range" % (num, step.id))
                found[step.id] = (int(step.range[1]), int(step.range[2]))
        ranges[num] = (found.get(4917), found.get(6379))
    return ranges


def timing_limit_words(docs):
    """The sixteen words of the example timing limits."""
    text = [t for t in sections(docs, "Services of Runtime core") if "`tAITimingLimits` (u32 words" in t]
    if len(text) != 1:
        sys.exit("timing limits: %d descriptions" % len(text))
    m = re.search(r"`tAITimingLimits` \(u32 words in order\):.*?Example for a 24 MHz USB device: ([\d, ]+)\.", text[0])
    words = [int(x) for x in m.group(1).split(",")]
    if len(words) != 16:
        sys.exit("timing limits example: %d words" % len(words))
    return words


def sample_level_values(docs):
    """Rows of the sample-level expert's table of record values: product
    numbers, fastest / slowest conversion ticks, sample-clock divisor limits."""
    sec = section(docs, "Sample-level AI timing expert")
    out = {}
    for r in table_after(sec, "| products | T | fastest / slowest conversion ticks |"):
        ticks = tuple(int(x) for x in r[2].split(" / "))
        divs = tuple(int(x) for x in r[3].split(" / "))
        for num in r[0].split(", "):
            out[int(num, 16)] = (ticks, divs)
    return out


def main():
    docs = load(sys.argv[1:])
    here = os.path.dirname(os.path.abspath(__file__))
    headers = [open(os.path.join(here, "..", "runtime", "core", h), encoding="utf-8").read()
               for h in ("deviceDescription.h", "physicalValue.h")]
    designate = Designator(struct_fields(headers)).definition
    dt = section(docs, "Device description table")
    ic = section(docs, "AI front-end interval constraints and description searches")
    sup = section(docs, "Physical-channel suppliers")
    init = section(docs, "Initializer dispatch, body shape and range records")
    acc = section(docs, "Accessory description table and configuration-object helpers")
    tb = section(docs, "Timebase sub-experts")

    E = Emitter()

    # ---- records table
    rows = table_after(dt, "| # | Product name")
    assert len(rows) == 39, len(rows)
    layout = table_after(dt, "| Field | Type | Contents |")
    layout = {r[0]: r[2] for r in layout}

    def flag_records(contents):
        """'1 in records 10 to 27 and 33 to 38, else 0' -> (value in, records, value else)."""
        m = re.match(r"(\d+) (?:in|except in) records? ([\d ,toand]+?)(?:, else (\d+))?$", contents)
        if m and "except" in contents:
            return lambda r: 0 if r in record_list(m.group(2)) else int(m.group(1))
        m = re.match(r"(\d+) in records ([\d ,toand]+), else (\d+)$", contents)
        if m:
            return lambda r: int(m.group(1)) if r in record_list(m.group(2)) else int(m.group(3))
        m = re.match(r"(\d+) in every record$", contents)
        if m:
            return lambda r: int(m.group(1))
        sys.exit("flag rule: " + contents)

    flag3 = flag_records(layout["flag 3"])
    flag4 = flag_records(layout["flag 4"])
    word5 = flag_records(layout["word 5"])
    flag6 = flag_records(layout["flag 6"])
    flag7 = flag_records(layout["flag 7"])
    flag8 = flag_records(layout["flag 8"])
    flag9 = flag_records(layout["flag 9"])
    display_differs = record_list(re.search(r"in records ([\d, ]+)$", layout["display name"]).group(1))

    recs = []
    for r in rows:
        idx = int(r[0])
        name = r[1]
        display = name
        if idx in display_differs:
            m = re.fullmatch(r"(.*?) \((.*)\)", name)
            # The display name is the last top-level parenthesised group.
            depth = 0
            for i in range(len(name) - 1, -1, -1):
                if name[i] == ")":
                    depth += 1
                elif name[i] == "(":
                    depth -= 1
                    if depth == 0:
                        display = name[i + 1:-1]
                        name = name[:i].rstrip()
                        break
            assert m
        recs.append({
            "idx": idx, "name": name, "display": display,
            "number": int(re.match(r"0x([0-9A-F]+)", r[2]).group(1), 16),
            "family": r[3], "flag1": int(r[4]), "word2": int(r[5]),
            "present": r[6].split(), "timing_expert": r[7], "retrievers": r[8],
            "eeprom": r[9], "master": r[10], "registrar": r[11],
            "version": 0 if r[12] == "-" else int(r[12]),
        })
    for rec in recs:
        assert ("(" in rec["name"]) or rec["idx"] not in display_differs or rec["display"] != rec["name"]

    # ---- short names
    short = re.search(r"Short names in the table: (.*?)\n", dt).group(1)
    experts = {
        "C8051 conversion-level": re.search(r"C8051 conversion-level = \"([^\"]+)\"", short).group(1),
        "conversion-level": re.search(r"(?<!C8051 )conversion-level = \"([^\"]+)\"", short).group(1),
        "sample-level": re.search(r"sample-level = \"([^\"]+)\"", short).group(1),
    }
    m = re.search(r"Lxxx AI and Lxxx AO = \"([^\"]+)\" and \"([^\"]+)\"", short)
    retriever = {"Lxxx AI": m.group(1), "Lxxx AO": m.group(2)}
    for key in ["qBay AI hardware", "qBay AI", "qBay AO", "K405", "dummy AI"]:
        retriever[key] = re.search(re.escape(key) + r" = \"([^\"]+)\"", short).group(1)

    # ---- help keys
    help_text = re.search(r"Help keys: (.*?)\. Flags", short).group(1)
    none_recs = record_list(re.search(r"\"None.html\" for records ([\d, and]+)", help_text).group(1))
    empty_recs = record_list(re.search(r"empty for records ([\d, and]+)", help_text).group(1))
    special_pages = re.findall(r"\"(Device_Pinouts::\w+\.html)\"", help_text)
    shared_pages = re.findall(r"(\d+) and (\d+) (?:share )?the (\w+) page", help_text)

    def help_key(rec):
        if rec["idx"] in none_recs:
            return "None.html"
        if rec["idx"] in empty_recs:
            return ""
        if rec["idx"] in (2, 3):
            return special_pages[rec["idx"] - 2]
        page = rec["name"]
        for a, b, pg in shared_pages:
            if rec["idx"] in (int(a), int(b)):
                page = "USB-" + pg
        # Page names keep only the letters, digits and dashes of the product name.
        return "Device_Pinouts::" + re.sub(r"[^\w-]", "", page) + "Pinout.html"

    # ---- tables T and U
    t_codes = {int(a): int(b) for a, b in re.findall(r"(\d) -> (\d+)", re.search(r"Table T, (.*)", sup).group(1))}
    u_rows = table_after(sup, "| code | prefix | type |")
    u_codes = {}
    for r in u_rows:
        for i in range(0, 9, 3):
            u_codes[int(r[i])] = (int(r[i + 1]), int(r[i + 2]))
    u_rows_stated = int(re.search(r"Table U, .*?\((\d+) rows\)", sup).group(1))
    if len(u_codes) != u_rows_stated:
        sys.exit("usage table: %d rows, the text states %d" % (len(u_codes), u_rows_stated))
    assert sorted(t_codes) == [0, 1, 2, 3], t_codes
    ai_usage_code = {t: c for c, (p, t) in u_codes.items() if p == 10}
    # The values the host knows for the codes: prefix times 10^8 plus type.
    E.export_array("kTerminalConfigurationTypes", "std::uint32_t", [u32(t_codes[c]) for c in range(4)])
    E.export_array("kUsageTypes", "std::uint32_t", [u32(p * 10 ** 8 + t) for p, t in (u_codes[c] for c in range(42))])
    term_code = {v: k for k, v in t_codes.items()}

    # ---- sensor-channel rows and their lists
    lists = dict(re.findall(r"(M[A-H]) = \{([\d, ]+)\}", init))
    srows_raw = table_after(init, "| row | terminal configurations | usage types | kind |")
    srows = {}
    for r in srows_raw:
        cfg = [term_code[int(v)] for v in re.findall(r"\d+", r[1])]
        usage = [ai_usage_code[int(v)] for v in lists[r[2]].split(",")]
        internal = r[4]
        names = re.findall(r"\"([^\"]*)\"", internal)
        rownums = record_list(r[0])
        if len(rownums) > 1:
            assert len(names) == 2
            lo, hi = int(names[0][-1]), int(names[1][-1])
            names = [names[0][:-1] + str(i) for i in range(lo, hi + 1)]
        elif internal == "empty":
            names = [""]
        cls = "" if r[6] == "empty" else r[6].strip('"')
        for i, rn in enumerate(rownums):
            srows[rn] = {"cfg": cfg, "usage": usage, "kind": int(r[3]), "internal": names[i],
                         "selector": int(r[5]), "cls": cls}
    assert len(srows) == 17
    # The lists that sensor-channel rows match by identity have names of their own.
    for label in sorted(lists):
        codes = [ai_usage_code[int(v)] for v in lists[label].split(",")]
        E.export_array("kAIUsageList" + label, "std::uint32_t", [u32(c) for c in codes] + ["42u"])
    for cfg in sorted({tuple(r["cfg"]) for r in srows.values()}):
        E.export_array("kTerminalConfigurationList" + "".join(str(c) for c in cfg), "std::uint32_t",
                       [u32(c) for c in cfg] + ["5u"])

    # Which row serves which channel; decoded from the rows' "channels that match" column.
    def sensor_row(rec, name, internal_list):
        i, pn = rec["idx"], rec["name"]
        if i == 0:
            return 16 if name == "_cjtemp" else 4
        if i in (2, 3):
            if name == "ai0":
                return 0
            if name == "ai1":
                return 11
            return 15
        if pn.startswith("USB-L502") or pn.startswith("USB-L503"):
            return 0 if int(name[2:]) < 4 else 11
        if pn.startswith("USB-K402") or pn.startswith("USB-K409"):
            return 11
        if pn.startswith("USB-K404") or pn.startswith("USB-K405"):
            if name == "_cjtemp":
                return 12 if pn.startswith("USB-K404") else 14
            if name == "_aignd_vs_aignd":
                return 15
            return 2
        if pn.startswith("USB-K407") or pn.startswith("USB-K410") or pn.startswith("USB-K414"):
            return 1
        if pn.startswith("USB-K408"):
            return 13 if name.startswith("_cjtemp") else 5 + int(name[2:])
        if pn.startswith("USB-K411"):
            return 9
        if pn.startswith("USB-K412"):
            return 10
        if pn.startswith("USB-K413"):
            return 3
        sys.exit("no sensor row for %s %s" % (pn, name))

    # ---- channel descriptions
    ch_rows = table_after(dt, "| Records | Registrar | AI channels |")
    registrars = {}
    for m in re.findall(r"\"(nHolvar100::t\w+Registrar)\"", dt):
        short_name = m.split("::t", 1)[1][:-len("Registrar")]
        if short_name.startswith("USB"):
            short_name = short_name[3:]
        registrars[short_name.lstrip("_")] = m
    connectors = {}
    for name, rl in re.findall(r"\"([\w-]+)\" \((?:records )?([\d, ]+)\)", re.search(r"Connector-type names by device record.*?\n", acc).group(0)):
        for r in record_list(rl):
            connectors[r] = name
    no_default = record_list(re.search(r"0 for records ([\d, toand]+) of", acc).group(1))
    variant = int(re.search(r"\| accessory variant \| u32 \| (\d+) in every", acc).group(1))

    term_lists = {}

    def u32_list(prefix, values, end):
        return E.array(prefix, "std::uint32_t", [u32(v) for v in values] + [u32(end)])

    ai_expert = "nHoldex100::tAIDeviceExpert"
    brindle_expert = "nHoldex100::tBrindleDeviceExpert"
    ao_expert = "nHoldex100::tAORefactorDeviceExpert"
    dig_usbdaq = "nHoldex100::tUSBDAQDigitalDeviceExpert"
    dig_host = "nLumo100::tDigDeviceExpert"
    dig_in_expert = re.search(r"usage 40, expert class \"([^\"]+)\"", dt).group(1)
    dig_out_expert = re.search(r"usage 41, expert class \"([^\"]+)\"", dt).group(1)
    ctr_c8051 = "nHoldex100::tC8051CounterDeviceExpert"
    ctr_simple = "nPrunCX000::tSimpleEventCounterDeviceExpert"
    ai_voltage_codes = None
    entry_count = {"AI": 0, "AO": 0, "DIG": 0, "CTR": 0}
    entry_keys = set()

    def entry(kind_name, kind, name, visibility, cfg, usage, expert, word, keys, third, number,
              internal, selector, cls, port_word=0, sub=None):
        cfg_name = u32_list("kTerminalConfigurations", [c for c in cfg], 5) if cfg is not None else None
        usage_name = u32_list("kUsageCodes", usage, 42)
        internal_name = None
        if internal is not None:
            internal_name = E.obj("kInternalChannel", "tInternalChannelReference",
                                  "{%s, %s}" % (u32(internal[0]), wstr(internal[1])))
        init = "{%s, %s, %s, %s, %s, %s, %s, {%s, %s}, %s, %s, %s, %s, %s, %s, %s, %s, nullptr}" % (
            u32(kind), wstr(name), u32(visibility), cfg_name or "nullptr", usage_name, cstr(expert), u32(word),
            u32(keys[0]), u32(keys[1]), u32(third), u32(number), u32(0), ptr(internal_name), u32(selector),
            cstr(cls), u32(port_word), sub or "nullptr")
        key = ("entry", init)
        if key not in E.seen:
            entry_count[kind_name] += 1
        entry_keys.add(key)
        return E.obj("kEntry", "tPhysicalChannelEntry", init, key)

    def ai_entries(rec, names, visibility, internal_list, positive_for):
        out = []
        for n in names:
            row = srows[sensor_row(rec, n, internal_list)]
            ref = None
            if row["kind"] != 0 or row["internal"]:
                ref = (row["kind"], row["internal"])
            pos = positive_for(n)
            out.append(entry("AI", 2, n, visibility, row["cfg"], row["usage"],
                             brindle_expert if rec["idx"] == 0 else ai_expert, 0,
                             (pos, 0xFFFFFFFF), 0xFFFFFFFF, pos, ref, row["selector"], row["cls"]))
        return out

    def ai_positive(n):
        # Ordinary inputs are numbered by channel; the cold-junction and
        # ground-reference inputs have the numbers the front-end rules test.
        if m := re.fullmatch(r"ai(\d+)", n):
            return int(m.group(1))
        if m := re.fullmatch(r"_cjtemp(\d)", n):
            return 276 + int(m.group(1))
        if n == "_cjtemp":
            return 266
        if n == "_aignd_vs_aignd":
            return 257
        if m := re.fullmatch(r"_sensor(\d)_(10|5)v", n):
            return 2 + 2 * int(m.group(1)) + (1 if m.group(2) == "5" else 0)
        if m := re.fullmatch(r"_sensor(\d)_ID", n):
            return 8 + int(m.group(1))
        sys.exit("input number for " + n)

    def dig_entries(rec, cell, ch_by_rec):
        m = re.fullmatch(r"as record (\d+)", cell)
        if m:
            cell = ch_by_rec[int(m.group(1))]
        ports = []  # (name, lines, visibility)
        m = re.fullmatch(r"(.*), each with lines (\d+) to (\d+)", cell)
        if m:
            for p in re.split(r", | and ", m.group(1)):
                ports.append((p, list(range(int(m.group(2)), int(m.group(3)) + 1)), 0))
        else:
            for part in re.split(r"; |, (?=_?port)", cell):
                pm = re.fullmatch(r"(_?port\d) with lines (\d+) to (\d+)(?: \(visibility (\d)\))?", part.strip())
                ports.append((pm.group(1), list(range(int(pm.group(2)), int(pm.group(3)) + 1)),
                              int(pm.group(4) or 0)))
        i = rec["idx"]
        if i in range(33, 35):
            usage = [40]
        elif i in range(35, 39):
            usage = [41]
        else:
            usage = [40, 41]
        out = []
        running = 0
        for pname, lines, vis in ports:
            if i in range(33, 35):
                expert = dig_in_expert
            elif i in range(35, 39):
                expert = dig_out_expert
            elif i in range(6, 10) or (i in (2, 3) and pname == "port0"):
                expert = dig_usbdaq
            else:
                expert = dig_host
            line_entries = []
            for ln in lines:
                line_entries.append(entry("DIG", 4, "%s/line%d" % (pname, ln), vis, None, usage, expert, 1,
                                          (0, running), 0xFFFFFFFF, 0, None, 0, "", 0))
                running += 1
            sub = E.array("kSubEntries", "const tPhysicalChannelEntry*", ["&" + e for e in line_entries] + ["nullptr"])
            port = entry("DIG", 4, pname, vis, None, usage, expert, 0, (0, 0), 0xFFFFFFFF, 0, None, 0, "", 1, sub)
            out += [port] + line_entries
        return out, len(ports)

    def entry_list(names):
        if not names:
            return None
        return E.array("kEntryList", "const tPhysicalChannelEntry*", ["&" + n for n in names] + ["nullptr"])

    # The bridge modules' wiring names their terminals: for channel p, key
    # p + offset carries the same terminal number on every channel.
    wired_terminals = {
        16: [(0, 4), (8, 5), (400, 3), (408, 6)],
        25: [(0, 2), (8, 3), (400, 6), (404, 7)],
    }

    def terminal_map(rec, count, ai_count):
        if count == 0:
            return None
        if rec["idx"] in wired_terminals:
            pairs = [(p + off, n) for off, n in wired_terminals[rec["idx"]] for p in range(ai_count)]
            assert len(pairs) == count, rec["idx"]
        else:
            if count == ai_count:
                keys = list(range(count))
            elif count == 2 * ai_count and count <= 8:
                keys = list(range(ai_count)) + [p + 8 for p in range(ai_count)]
            elif count == 2 * ai_count:
                keys = list(range(count))
            else:
                sys.exit("terminal map of record %d" % rec["idx"])
            pairs = [(k, n) for n, k in enumerate(sorted(keys))]
        pairs.sort()
        items = ["{%d, u\"\", %s}" % (k, u32(n)) for k, n in pairs]
        arr = E.array("kTerminalMapEntries", "tTerminalMapEntry", items)
        return E.obj("kTerminalMap", "tTerminalMap", "{%s, %s + %d}" % (arr, arr, len(items)))

    ch_by_rec = {}
    for r in ch_rows:
        for i in record_list(r[0]):
            ch_by_rec[i] = r[5]
    channel_desc = {}
    digital_ports = {}
    map_counts, ai_counts = {}, {}
    for row_index, r in enumerate(ch_rows):
        for i in record_list(r[0]):
            rec = recs[i]
            vis_ai = 0
            ai_cell = r[2]
            ai_names, ai_vis = [], {}
            if ai_cell != "-":
                m = re.fullmatch(r"(.*?) \(the six _sensor channels with visibility (\d)\)", ai_cell)
                if m:
                    ai_cell = m.group(1)
                    for n in names_list(ai_cell):
                        ai_vis[n] = int(m.group(2)) if n.startswith("_sensor") else 0
                ai_names = names_list(ai_cell)
            internal_names, internal_vis = [], 0
            if r[3] != "-":
                m = re.fullmatch(r"(.*) \((\d)\)", r[3])
                internal_names, internal_vis = names_list(m.group(1)), int(m.group(2))
            ai_list = []
            for n in ai_names:
                ai_list += ai_entries(rec, [n], ai_vis.get(n, vis_ai), False, ai_positive)
            int_list = ai_entries(rec, internal_names, internal_vis, True, ai_positive)
            ao_list = []
            if r[4] != "-":
                usage = [20] if rec["name"] == "USB-K417" else [21]
                for n in names_list(r[4]):
                    ao_list.append(entry("AO", 1, n, 0, None, usage, ao_expert, 0, (int(n[2:]), 0xFFFFFFFF),
                                         0xFFFFFFFF, int(n[2:]), None, 0, ""))
            dig_list, nports = [], 0
            if r[5] != "-":
                dig_list, nports = dig_entries(rec, r[5], ch_by_rec)
            digital_ports[i] = nports
            ctr_list = []
            if r[6] != "-":
                for n in [x.strip() for x in r[6].split(",")]:
                    m = re.fullmatch(r"(\w+)(?: \((\d)\))?", n)
                    c8051 = rec["word2"] == 4
                    usage = [23, 24, 25, 26, 27, 28, 32, 33, 34, 35, 36, 37, 38, 39] if c8051 else [23]
                    ctr_list.append(entry("CTR", 3, m.group(1), int(m.group(2) or 0), None, usage,
                                          ctr_c8051 if c8051 else ctr_simple, 0,
                                          (int(m.group(1)[-1]), 0xFFFFFFFF), 0xFFFFFFFF, int(m.group(1)[-1]),
                                          None, 0, ""))
            map_counts[i] = 0 if r[7] == "-" else int(r[7])
            ai_counts[i] = len([n for n in ai_names if re.fullmatch(r"ai\d+", n)])
            tmap = terminal_map(rec, map_counts[i], ai_counts[i])
            conn = "" if r[8] == "empty" else r[8].strip('"')
            assert conn == connectors.get(i, ""), (i, conn)
            reg = registrars[r[1]]
            init_ = "{%s, nullptr, %s, nullptr, %s, %s, %s, %s, nullptr, nullptr, %s, %s, %s, %s, %s}" % (
                cstr(reg), ptr(None) if not ai_list else entry_list(ai_list), entry_list(int_list) or "nullptr",
                entry_list(ao_list) or "nullptr", entry_list(dig_list) or "nullptr", entry_list(ctr_list) or "nullptr",
                ptr(tmap), u32(variant), u32(0 if i in no_default else 1), cstr(conn), u32(0))
            init_ = init_.replace("&nullptr", "nullptr")
            # One description per table row, even where two rows read alike.
            channel_desc[i] = E.obj("kChannelDescription", "tChannelDescription", init_, key=("channels", row_index))
    assert len(channel_desc) == 39
    expected = re.search(r"(\d+) channel descriptions exist; the lists hold (\d+) entries \((\d+) AI, (\d+) AO, "
                         r"(\d+) digital, (\d+) counter\)", dt)
    got = (E.count["kChannelDescription"], sum(entry_count.values()), entry_count["AI"], entry_count["AO"],
           entry_count["DIG"], entry_count["CTR"])
    want = tuple(int(x) for x in expected.groups())
    if got != want:
        sys.exit("channel descriptions/entries: got %s, want %s" % (got, want))

    # ---- interval constraints
    ic_rows = table_after(ic, "| Records | Candidate intervals | Rules |")
    icd = {}
    icd_candidates = {}
    interval_value = {}
    for r in ic_rows:
        records = record_list(r[0])
        if r[1].startswith("I0 to I7 as for records"):
            src = record_list(re.search(r"as for records (.*)", r[1]).group(1))[0]
            cands = icd_candidates[src][:8]
        else:
            cands = []
            for c in r[1].split("; "):
                m = re.fullmatch(r"I(\d+) (.*)", c)
                assert int(m.group(1)) == len(cands)
                lv, hv = interval(m.group(2))
                cands.append(E.obj("kInterval", "tPhysicalInterval",
                                   "{{%d, %d, %d}, {%d, %d, %d}}" % (lv + hv)))
                interval_value[cands[-1]] = (lv, hv)
        assert len(set(cands)) == len(cands)
        rules = parse_rules(r[2], len(cands))
        rule_names = []
        for kind, iv, a, b in rules:
            rule_names.append(E.obj("kRule", "tIntervalConstraintRule",
                                    "{%s, &%s, %s, %s}" % (u32(kind), cands[iv], u32(a), u32(b)), key=("rule", kind, cands[iv], a, b)))
        cand_list = E.array("kCandidates", "const tPhysicalInterval*", ["&" + c for c in cands] + ["nullptr"])
        rule_list = E.array("kRules", "const tIntervalConstraintRule*", ["&" + x for x in rule_names] + ["nullptr"])
        d = E.obj("kIntervalConstraints", "tIntervalConstraintDescription",
                  "{%s, nullptr, %s, 0u, 0u}" % (cand_list, rule_list))
        for rec in records:
            icd[rec] = d
            icd_candidates[rec] = cands

    # ---- ADC timing-mode pairs
    adc_text = re.search(r"ADC description, fields read: (.*?)\n", dt).group(1)
    adc_pairs = {}
    for model, pairs in re.findall(r"(K\d+): ((?:\(\d, \d+\)(?:, )?)+)", adc_text):
        adc_pairs[model] = [tuple(int(x) for x in p) for p in re.findall(r"\((\d), (\d+)\)", pairs)]

    def model_of(rec):
        m = re.search(r"(K\d+)", rec["name"])
        return m.group(1) if m else None

    # ---- AI descriptions
    ai_rows = table_after(dt, "| Records | converter count |")
    class_text = re.search(r"AI class set: (.*?)\n", dt).group(1)
    q = re.findall(r"\"([^\"]+)\"", class_text)
    scanning_special = record_list(re.search(r"for records ([\d to and]+) and ([\d to]+),", class_text).group(0)[12:-1])
    current_recs = record_list(re.search(r"The current block is present only for records ([\d and]+)", dt).group(1))
    shunt, cur_max, cur_min = [float(x) for x in
                               re.search(r"\(shunt (\d+) ohm, ([\d.]+) A to (-[\d.]+) A\)", dt).groups()]
    res_max, res_min = [float(x) for x in re.search(r"resistance block \((\d+) to (\d+) ohm\)", dt).groups()]
    kind_names = re.search(r"kind name: narrow text, (.*?)\n", dt).group(1)
    kind_default = re.search(r"\"(\w+)\" for most records", kind_names).group(1)
    kind_special = {}
    for n, rl in re.findall(r"\"(\w+)\" for records? ([\d and]+)", kind_names):
        for x in record_list(rl):
            kind_special[x] = n

    # ---- calibration fields of the AI description (read by the calibration data retrievers)
    # The front end's first record begins with a word that is the same on every Lxxx record (its
    # double is the stride of their differential calibration entries); its third word stays what
    # the reflector answers for the scan-list capacity.
    lxxx_front_end_word = int(re.search(r"whose record begins with a u32 that is (\d+) in every Lxxx record",
                                        docs).group(1))

    def ai_bipolar(vmin):
        # The documents name no bipolar flag per record; a converter whose input range reaches
        # below zero delivers codes from both sides of it (0x70A4: -10 to 10, bipolar).
        return 1 if vmin < 0 else 0

    # ---- channel-side AI data of the analog-input experts
    services = [t for t in sections(docs, "Services of Runtime core") if "tAIExcitationOption" in t]
    assert len(services) == 1, len(services)
    svc = services[0]
    excitation_sec = section(docs, "AI excitation sub-expert")
    terminal_sec = section(docs, "AI terminal sub-expert")
    c8051_sec = section(docs, "C8051 AI timing expert")
    sample_level_sec = section(docs, "Sample-level AI timing expert")
    calibration_services = [t for t in sections(docs, "Services of Runtime core") if "bytes per sample container" in t]
    assert len(calibration_services) == 1

    def carriers(text):
        """'the K408 carrier', 'K408 and K412', 'the K410 and K414 carriers' -> models."""
        return re.findall(r"K\d+", text)

    def by_model(model):
        return [r["idx"] for r in recs if model_of(r) == model]

    # The ADC kind is the mode word: both texts must agree.
    kinds_text = re.search(r"ADC kind: pointer to a constant u32 \(null on most products; (.*?)\);", svc).group(1)
    adc_kind = {}
    for value, where in re.findall(r"(\d+) on the ([\w ]+?) carriers?", kinds_text):
        for model in carriers(where):
            for i in by_model(model):
                adc_kind[i] = int(value)

    # Front-end flags word and extra samples.
    flags_text = re.search(r"u32 flags word \(.*?; (3 on the (K\d+) carrier, 3 with bit 31 set on the (K\d+) carrier), "
                           r"0 elsewhere\)", svc)
    flags_word = {i: 3 for i in by_model(flags_text.group(2))}
    flags_word.update({i: 0x80000003 for i in by_model(flags_text.group(3))})
    extra_model = re.search(r"extra-sample count \(0, or (\d+) on the (K\d+) carrier\)", svc)
    extra_samples = {i: int(extra_model.group(1)) for i in by_model(extra_model.group(2))}

    # Current and resistance inputs.
    first_current = float(re.search(r"f64 first value \(([\d.]+) on the K\d+ carrier\)", svc).group(1))
    assert first_current == shunt, (first_current, shunt)
    wires = re.search(r"the first for measurement type (\d+) \(K\d+: ([\d, ]+)\), the second for (\d+) "
                      r"\(K\d+: ([\d, ]+)\)", svc)
    assert (wires.group(1), wires.group(3)) == ("10278", "10301"), wires.groups()
    wire_lists = [E.array("kWireConfigurations", "std::int32_t", [x.strip() for x in g.split(",")] + ["0"])
                  for g in (wires.group(2), wires.group(4))]

    # Excitation options: the sub-expert's table, checked against the services' list.
    opt_rows = table_after(excitation_sec, "| kind | value | code | role |")
    listed = re.findall(r"\((\d), ([\d.]+ [\u00b5m]?[VA]), (\d+)\)",
                        re.search(r"the records of this build: (.*?)\.\n", svc).group(1))
    if len(opt_rows) != len(listed) or len(opt_rows) != 10:
        sys.exit("excitation options: %d rows, %d listed" % (len(opt_rows), len(listed)))
    options = []
    for (kind, value, code, role), (k2, v2, c2) in zip(opt_rows, listed):
        pv = phys_decimal(value)
        assert (int(kind), pv, int(code)) == (int(k2), phys_decimal(v2), int(c2)), (kind, value, code)
        options.append({"kind": int(kind), "value": pv, "code": int(code), "role": role})
    option_items = ["{%su, {%d, %d, %d}, %su}" % ((o["kind"],) + o["value"] + (o["code"],)) for o in options]
    E.export_array("kExcitationOptions", "tAIExcitationOption", option_items)
    zero = phys_decimal("0 V")
    E.exported.append(("kZeroVolts", "tPhysicalValue", "{%d, %d, %d}" % zero, False))
    E.exported.append(("kZeroInterval", "tPhysicalInterval", "{{%d, %d, %d}, {%d, %d, %d}}" % (zero + zero), False))

    def option_ref(o):
        return "&kExcitationOptions[%d]" % options.index(o)

    def option_role(text):
        return next(o for o in options if o["role"].startswith(text))

    none_option, unspecified_option = option_role("the no-excitation option"), option_role("the unspecified option")
    external_option = option_role("the external option")
    for name, o in (("kNoExcitationOption", none_option), ("kUnspecifiedExcitationOption", unspecified_option),
                    ("kExternalExcitationOption", external_option)):
        E.exported.append((name, "const tAIExcitationOption* const", option_ref(o), False))

    def find_option(text):
        if text == "no excitation":
            return none_option
        if text == "external":
            return external_option
        pv = phys_decimal(text.replace("\u00b5A", "\u00b5A"))
        hits = [o for o in options if o["value"] == pv and o["kind"] == 1]
        assert len(hits) == 1, text
        return hits[0]

    table_text = re.search(r"Data: (K\d+ offers .*?)\n", svc).group(1).rstrip(".")
    per_channel_text = re.search(r"u32 per-channel flag \(.*?; 1 on ([K\d and]+) and ([K\d]+), 0 on (.*?)\)\}", svc)
    per_channel = set(carriers(per_channel_text.group(1)) + carriers(per_channel_text.group(2)))
    excitation = {}
    for clause in table_text.split("; "):
        m = re.fullmatch(r"(K\d+) offers (.*?)(?: with (unspecified maxima|maximum current (\S+ m?A))|, "
                         r"(maximum current (\S+ m?A))|, (maxima unspecified))", clause)
        if not m:
            sys.exit("excitation clause: " + clause)
        model, offered_text = m.group(1), m.group(2)
        max_current = m.group(4) or m.group(6)
        offered = [find_option(x.strip()) for x in re.split(r", | and ", offered_text)]
        max_current_option = find_option(max_current.replace(" ", " ")) if max_current else unspecified_option

        def first_of(unit):
            return next((o for o in offered if o["kind"] == 1 and o["value"][2] == unit), unspecified_option)
        offered_list = E.array("kOfferedOptions", "const tAIExcitationOption*",
                               [option_ref(o) for o in offered] + ["nullptr"])
        conditional = E.array("kConditionalOptions", "const tAIConditionalExcitationOption*", ["nullptr"])
        table = E.obj("kExcitationTable", "tAIExcitationOptionTable", "{%s, %s, %s, %s, %s, %s}" % (
            option_ref(first_of(2)), option_ref(max_current_option), option_ref(first_of(1)),
            option_ref(unspecified_option), offered_list, conditional))
        desc = E.obj("kExcitation", "tAIExcitationDescription",
                     "{&%s, %du}" % (table, 1 if model in per_channel else 0))
        for i in by_model(model):
            excitation[i] = desc
    assert sorted({model_of(recs[i]) for i in excitation}) == ["K408", "K411", "K412", "K413"], excitation

    # Bridge inputs and their input-source table.
    completion = re.search(r"quarter-bridge-completion flag \(1 on the (K\d+) carrier, 0 on the (K\d+) carrier\)", svc)
    sources = re.search(r"The tables of the device description hold \"(\w+)\" and \"(\w+)\", both with 0xFFFFFFFF",
                        terminal_sec)
    source_table = E.array("kInputSources", "tAIInputSource",
                           ["{%s, 0xFFFFFFFFu, 0xFFFFFFFFu}" % wstr(n) for n in sources.groups()] +
                           ["{nullptr, 0u, 0u}"])
    bridge = {}
    for model, flag in ((completion.group(1), 1), (completion.group(2), 0)):
        for i in by_model(model):
            bridge_ivs = [interval_value[c] for c in icd_candidates[i] if interval_value[c][1][2] == UNIT["V/V"]]

            def to_f64(v):
                return v[0] * 10.0 ** v[1]
            low, high = max(((to_f64(lv), to_f64(hv)) for lv, hv in bridge_ivs), key=lambda p: p[1] - p[0])
            bridge[i] = E.obj("kBridgeInput", "tAIBridgeInputDescription", "{%du, %du, nullptr, %s, %s, %s}" % (
                CHOICES["bridge first word"][0], flag, f64(high), f64(low), f64(CHOICES["bridge nominal resistance"][0])))

    # Fastest and slowest conversion ticks: the sample-level table, the C8051
    # records' text, elsewhere the one-channel convert divisor.
    ticks = {}
    for products, _t, conv, *_rest in table_after(sample_level_sec, "| products | T | fastest / slowest conversion ticks |"):
        fast, slow = [int(x) for x in conv.split(" / ")]
        for p in products.split(","):
            for r in recs:
                if r["number"] == int(p.strip(), 16):
                    ticks[r["idx"]] = (fast, slow)
    c8051_ticks = re.search(r"fastest and slowest conversion ticks (\d+) and (\d+)", c8051_sec)
    for r in recs:
        if r["word2"] == 4:
            ticks[r["idx"]] = (int(c8051_ticks.group(1)), int(c8051_ticks.group(2)))
    assert ticks[16] == (120000, 4294967295), ticks.get(16)

    # Samples below 17 bits travel in 2-byte containers, the others in 4; only
    # the K404 carrier's codes sit in the high bits (its nominal gains say so).
    container = re.search(r"below (\d+) the samples travel in 16-bit containers", calibration_services[0])
    container_limit = int(container.group(1))
    left_justified_models = re.findall(r"left-justified flag 1 \(as in the (K\d+) carrier's record\)",
                                       section(docs, "Nominal AI calibration data retriever"))
    assert left_justified_models == ["K404"], left_justified_models

    def pair_offset(i, map_count, ai_count):
        if map_count == 0 or ai_count < 2:
            return 0
        if map_count == ai_count:
            return ai_count // 2
        return 8 if ai_count <= 4 else ai_count

    # Timing limits: the convert and sample-clock divisor limits are the
    # product's 4917 and 6379 ranges, every other word the example's.
    timing_ranges = ai_timing_ranges(docs)
    limit_words = timing_limit_words(docs)
    sample_level = sample_level_values(docs)
    limits_checked = set()
    ai_desc = {}
    for r in ai_rows:
        for i in record_list(r[0]):
            rec = recs[i]
            conv_count = int(r[1])
            cdiv, sdiv = [int(x) for x in r[2].split(" / ")]
            input_word = E.obj("kInputWord", "std::uint32_t", u32(int(r[3])))
            flags = [int(x) for x in r[4].split(", ")]
            caps = E.array("kCapabilityFlags", "std::uint32_t", [u32(int(x)) for x in r[5].split(", ")])
            mode = None if r[6] == "-" else E.obj("kModeWord", "std::uint32_t", u32(int(r[6])))
            w9025, w10638 = [int(x) for x in r[7].split(" / ")]
            vmin, vmax = [float(x) for x in re.fullmatch(r"(-?[\d.]+) to (-?[\d.]+)", r[8]).groups()]
            tdiv_text = r[9]
            dset = "nullptr"
            timing_block = "nullptr"
            if tdiv_text != "-":
                tdiv = int(tdiv_text.split(";")[0])
                m = re.search(r"factor (\d+), divisors (.*)", tdiv_text)
                if m:
                    ds = m.group(2)
                    if mm := re.fullmatch(r"(\d+) to (\d+)", ds):
                        divs = list(range(int(mm.group(1)), int(mm.group(2)) + 1))
                    else:
                        mm = re.fullmatch(r"([\d, ]+) and the even numbers (\d+) to (\d+)", ds)
                        divs = [int(x) for x in mm.group(1).split(",")] + list(range(int(mm.group(2)), int(mm.group(3)) + 1, 2))
                    arr = E.array("kDivisors", "std::uint32_t", [u32(d) for d in divs])
                    dset = "&" + E.obj("kDivisorSet", "tAIDivisorSet", "{%s, %du, %s}" % (u32(int(m.group(1))), len(divs), arr))
                timing_block = "&" + E.obj("kAITimingBlock", "tAITimingBlock", "{%s, %s}" % (u32(tdiv), dset))
            pairs = adc_pairs.get(model_of(rec))
            pair_list = "nullptr"
            if pairs:
                pn = [E.obj("kADCTimingMode", "tADCTimingModeEntry", "{%du, %s}" % (a, u32(b))) for a, b in pairs]
                pair_list = E.array("kADCTimingModes", "const tADCTimingModeEntry*", ["&" + x for x in pn] + ["nullptr"])
            fast, slow = ticks.get(i, (cdiv, cdiv))
            adc = E.obj("kADCDescription", "tADCDescription", "{%s, %s, %s, 1u, %du, %s, %du, %s, %s}" % (
                u32(w9025), u32(w10638), pair_list, CHOICES["one-resolution flag"][0], u32(w9025),
                extra_samples.get(i, 0), u32(fast), u32(slow)))
            extra = extra_samples.get(i, 0)
            cur = "nullptr"
            res = "nullptr"
            if i in current_recs:
                cur = "&" + E.obj("kCurrentBlock", "tAICurrentBlock", "{%s, %s, %s, 0u}" % (
                    f64(shunt), f64(cur_max), f64(cur_min)))
                res = "&" + E.obj("kResistanceBlock", "tAIResistanceBlock", "{%s, %s, {%s, %s}}" % (
                    f64(res_max), f64(res_min), wire_lists[0], wire_lists[1]))
            scan = E.obj("kScanBlock", "tAIScanBlock", "{%s, 0u, %du, %du}" % (
                u32(lxxx_front_end_word if rec["family"] == "Lxxx" else 0), CHOICES["scan-list capacity"][0], pair_offset(i, map_counts[i], ai_counts[i])))
            scale, enable = CHOICES["coefficient scale"][0]
            fe = E.obj("kFrontEnd", "tAIFrontEndDescription",
                       "{&%s, 0u, nullptr, %s, %s, %s, %s, &%s, nullptr, nullptr, %du, {%s, %du}, %s, %s, %s, %s, 0u, nullptr, 0u, nullptr}" % (
                           scan, f64(vmax), f64(vmin), cur, res, icd[i], 1 if conv_count == 1 else 0, f64(scale),
                           enable, ptr(bridge.get(i)), u32(flags_word.get(i, 0)), ptr(excitation.get(i)),
                           source_table if i in bridge else "nullptr"))
            conv = E.obj("kConverter", "tAIConverterDescription", "{&%s, &%s, %s, %s}" % (adc, fe, u32(cdiv), u32(sdiv)))
            classes = "nullptr"
            if i != 0:
                scan = q[4] if i in scanning_special else q[5]
                timing_ctrl = q[7] if rec["word2"] == 4 else q[8]
                names = [q[0], q[1], q[2], q[3], "", "", "", "", scan, q[6], timing_ctrl, "", "",
                         experts[rec["timing_expert"]], q[9]]
                classes = E.array("kAIClassSet", "const char*", [cstr(x) for x in names])
            limits = "nullptr"
            convert_range, sample_range = timing_ranges.get(rec["number"], (None, None))
            if sample_range is not None:
                words = list(limit_words)
                words[3:5] = convert_range if convert_range is not None else (0, 0)
                words[8:10] = sample_range
                if rec["name"] == "USB-L502" and words != limit_words:
                    sys.exit("timing limits of USB-L502: %s, the example %s" % (words, limit_words))
                if rec["number"] in sample_level:
                    table_ticks, divs = sample_level[rec["number"]]
                    if (fast, slow) != table_ticks or tuple(words[8:10]) != divs or extra != 0:
                        sys.exit("record 0x%X: conversion ticks %s, divisors %s" % (rec["number"], (fast, slow),
                                                                                     words[8:10]))
                    limits_checked.add(rec["number"])
                limits = "&" + E.obj("kAITimingLimits", "tAITimingLimits",
                                     "{%s, %s}" % (", ".join(u32(w) for w in words), dset))
            assert adc_kind.get(i) == (None if r[6] == "-" else int(r[6])), (i, adc_kind.get(i), r[6])
            bytes_per_sample = 2 if w9025 < container_limit else 4
            fmt = E.obj("kSampleFormat", "tAISampleFormatBlock", "{&%s, %du, %du, %du}" % (
                input_word, bytes_per_sample, bytes_per_sample, 1 if model_of(rec) in left_justified_models else 0))
            tc = CHOICES["transfer capabilities"][0]
            caps_fields = E.obj("kAITransferCapabilities", "tAITransferCapabilities", "{%s}" % ", ".join(
                "%du" % (bytes_per_sample if f == "bytes per sample" else f) for f in tc))
            on_board = E.obj("kAIOnBoardBuffer", "tAIOnBoardBufferBlock",
                             "{%s}" % ", ".join("%du" % w for w in CHOICES["on-board buffer block"][0]))
            ai_desc[i] = E.obj("kAIDescription", "tAIDescription",
                               "{%du, &%s, %s, &%s, nullptr, {%s}, %s, %s, %s, 0u, %s, &%s, %du, 0u, 0u, %s, %s, &%s, nullptr, 0u, &%s}" % (
                                   conv_count, conv, timing_block,
                                   input_word, ", ".join(u32(f) for f in flags), caps, classes,
                                   ptr(mode), cstr(kind_special.get(i, kind_default)), fmt,
                                   CHOICES["unsigned-data word"][0], u32(ai_bipolar(vmin)), limits,
                                   caps_fields, on_board))
    if limits_checked != set(sample_level):
        sys.exit("sample-level records without timing limits: %s" % sorted(set(sample_level) - limits_checked))
    # The class-set names, in the order the text gives them.
    assert q[4] == "nHolvar100::tAIScanningFrontEndSupervisor" and q[9] == "nHoldex100::tEmbeddedSampleOutputRouteExpert", q

    # ---- AO descriptions
    ao_rows = table_after(dt, "| Records | resolution | words 3, 4 |")
    ao_range = ao_range_values(section(docs, "Analog output range and DAC reference verification"))
    ao_words = ao_expert_words(next(t for t in sections(docs, "Services of Runtime core")
                                    if "`tAODescription`: fields read by subsystem 5" in t))
    ao_names = ao_class_names(docs)
    ao_desc = {}
    for r in ao_rows:
        res_bits = int(r[1])
        w3, w4 = [int(x) for x in r[2].split(", ")]
        chans = int(r[3])

        def rng(cell):
            if cell == "-":
                return (0, 0.0, 0.0)
            lo, hi = [float(x) for x in cell.split(" to ")]
            return (1, hi, lo)
        uni = rng(r[4])
        bi = rng(r[5])
        l1, l2 = [float(x) for x in r[6].split("; ")]
        cur = "nullptr"
        if r[7] != "-":
            cmin, cmax = [float(x) for x in r[7].split(", ")]
            cur = "&" + E.obj("kAORangeBlock", "tAORangeBlock", "{1u, %s, %s}" % (f64(cmin), f64(cmax)))
        group = ao_range["current" if r[7] != "-" else "Lxxx" if res_bits == 12 else "voltage"]
        # Both tables give the range data; they must agree.
        assert group["bits"] == res_bits and group["refs"] == [l1], (r, group)
        assert group["unipolar"] == (uni[1] if uni[0] else None), (r, group)
        assert ao_range["offsets"] == [l2], (r, ao_range)
        if not group["refs"] or not ao_range["offsets"]:
            sys.exit("an AO record needs a reference and an offset value")
        a1 = E.array("kAOList", "double", [f64(x) for x in group["refs"]])
        a2 = E.array("kAOList", "double", [f64(x) for x in ao_range["offsets"]])
        out_lo, out_hi = group.get("limits", (0.0, 0.0))
        cap = int(r[8])
        clk, slow, fast = [int(x) for x in r[9].split(" / ")]
        hw = int(r[10])
        ext = f64(ao_range["external"])
        group_name = "multifunction" if res_bits == 12 else "modules"
        expert_fields = ao_expert_fields(E, ao_words, ao_names, group_name,
                                         "K417" if r[7] != "-" else group_name, chans,
                                         {"fifoSize": w3, "minimumDivisor": cap, "rateDivider": clk,
                                          "maximumDivisor": slow})
        d = E.obj("kAODescription", "tAODescription",
                  ("{2u, %du, %du, %du, %du, %du, %du, %s, %s, %du, %s, %s, 1u, %s, 1u, %s, %s, %s, %s, %s, %s, %du, "
                   "%s, %s, %du, %s, %s, nullptr, %s, %s, nullptr, %du, nullptr, %s}") % (
                      res_bits, w3, w4, chans, ao_words["consecutiveChannelFlag"][group_name], uni[0], f64(uni[1]),
                      f64(uni[2]), bi[0], f64(bi[1]), f64(bi[2]),
                      a1, a2, cur, u32(cap), u32(clk), u32(slow), u32(fast), hw,
                      f64(out_hi), f64(out_lo), ao_range["variant"], ext, ext, ext, ext, ao_range["codeOffsetMode"],
                      expert_fields))
        for i in record_list(r[0]):
            ao_desc[i] = d

    # ---- timing description (C8051 devices)
    tt = re.search(r"Timing description `tTimingDescription` \(records ([\d and]+) only\), fields in order: (.*?)\n", dt)
    tw = [int(x) for x in re.findall(r"u32 (\d+)", tt.group(2))]
    trate = float(re.search(r"f64 ([\d.e]+) twice", tt.group(2)).group(1))
    timing = E.obj("kTimingDescription", "tTimingDescription",
                   "{%du, %du, %du, %du, \"\", u\"MasterTimebase\", {nullptr, nullptr, nullptr, nullptr}, %s, %s, nullptr, %du}" % (
                       tw[0], tw[1], tw[2], tw[3], f64(trate), f64(trate), tw[4]))
    timing_recs = record_list(tt.group(1))

    # ---- timebase descriptions
    c8051_divs = [int(x) for x in re.search(r"\[([\d, ]+)\] on the C8051 devices", tb).group(1).split(",")]
    sub_class = re.search(r"every timebase description of this system names \"([^\"]+)\"", tb).group(1)
    tb_names_empty = E.array("kLookupNames", "const char16_t*", ['u""', "nullptr"])
    tb_terms = E.array("kTimebaseTerminals", "const char16_t*", ['u"MasterTimebase"', "nullptr"])
    sub_name = E.obj("kTimebaseSubExpertName", "const char*", cstr(sub_class))
    rates = re.search(r"Rates: (.*?)\. The master", dt).group(1)

    def second_for(i, master):
        # The second frequency is 13.1072 MHz only where the record text pairs it with 12.8 MHz.
        for m in re.finditer(r"12.8 MHz with 13.1072 MHz \(records ([\d, ]+)\)", rates):
            if i in record_list(m.group(1)):
                return 13.1072e6
        return master

    timebase = {}
    for rec in recs:
        if "CLK" not in rec["present"]:
            continue
        master = float(rec["master"].replace(" ", ""))
        second = second_for(rec["idx"], master)
        divs = c8051_divs if rec["word2"] == 4 else [1]
        darr = E.array("kTimebaseDivisors", "std::uint32_t", [u32(d) for d in divs] + ["0u"])
        timebase[rec["idx"]] = E.obj("kTimebaseDescription", "tTimebaseDescription",
                                     "{%s, %s, %s, %s, 1u, %s, 0u, {0u, 0u, 0u, 0u}, u\"\", &%s, 0u, 1u, %du}" % (
                                         f64(master), f64(second), darr, tb_names_empty, tb_terms, sub_name,
                                         1 if second != master else 0))

    # ---- EEPROM descriptions
    ee = re.search(r"Three descriptions exist: (.*?)\n", dt).group(1).rstrip(".")
    sup_cls = re.search(r"EEPROM supervisor class name, \"([^\"]+)\"", dt).group(1)
    rtm_cls = re.search(r"EEPROM runtime-manager class name, \"([^\"]+)\"", dt).group(1)
    eeprom = {}
    for k, size, rl in re.findall(r"\{(\d), (\d+)\} for records? ([\d to and,]+?)(?=, \{|$)", ee):
        d = E.obj("kEEPROMDescription", "tEEPROMDescription",
                  "{1u, %s, %su, %s, %su, 0u, nullptr}" % (cstr(sup_cls), k, cstr(rtm_cls), size))
        for i in record_list(rl):
            eeprom[i] = d
    for rec in recs:
        if rec["eeprom"] != "-":
            k, size = rec["eeprom"].split("/")
            assert eeprom[rec["idx"]].startswith("kEEPROM")
            assert ("{1u, %s, %su, %s, %su, 0u, nullptr}" % (cstr(sup_cls), k, cstr(rtm_cls), size)) in [
                x[1] for x in E.seen if x[0] == "tEEPROMDescription" and E.seen[x] == eeprom[rec["idx"]]]

    # ---- calibration descriptions
    cal_mgr = re.search(r"calibration-manager class name, \"([^\"]+)\" in every", dt).group(1)

    def ai_bits(rec):
        rt = rec["retrievers"].split(" / ")[0]
        return {"Lxxx AI": 0x04, "qBay AI": 0x10, "dummy AI": 0x50, "K405": 0x08, "qBay AI hardware": 0xA8}.get(rt, 0)

    def ao_bits(rec):
        if rec["family"] == "Lxxx":
            return 4 if "AO" in rec["present"] else 0
        if "AO" not in rec["present"]:
            return 0
        return 0x20 if ao_desc[rec["idx"]] == ao_desc.get(32) else 8

    # The module calibration layouts, by product (the retrievers' table).
    retr = section(docs, "Module calibration data retrievers")
    layout_rows = table_after(retr, "| layout | kind | gain exponent |")
    ai_layouts, ao_layouts = {}, {}
    for name, kind, gexp, oexp, sign, gtype, otype, products in layout_rows:
        for p in products.split(","):
            number = int(p.strip(), 16)
            if name.startswith("AI"):
                assert number not in ai_layouts, p
                # Word 4 and the further item type are read by no retriever; no module has ZCal terms.
                ai_layouts[number] = E.obj("kAICalibrationLayout", "tAICalibrationLayout",
                                           "{%su, %s, %s, %su, 0u, %su, %su, 0u, 0u}" % (
                                               kind, gexp, oexp, sign, gtype, otype))
            else:
                assert number not in ao_layouts, p
                ao_layouts[number] = E.obj("kAOCalibrationLayout", "tAOCalibrationLayout",
                                           "{%s, %s, %su, %su, %su}" % (gexp, oexp, sign, gtype, otype))
    assert len(ai_layouts) == 17 and len(ao_layouts) == 5, (len(ai_layouts), len(ao_layouts))

    # Capability records: text limits 4 units each, no manager of the table writes texts.
    text_units = int(re.search(r"the maximum UTF-16 units of items 14690, 14691 and 14692, (\d+) in every record",
                               docs).group(1))
    limits = E.obj("kCalibrationTextLimits", "tCalibrationTextLimits",
                   "{{0u, 0u, 0u, 0u}, 0u, 0u, nullptr, 0u, %du, 0u, %du, 0u, %du}" % ((text_units,) * 3))
    cap_list = E.obj("kCalibrationCapabilityList", "tCalibrationCapabilityList", "{&%s}" % limits)
    external_table = E.obj("kExternalCalibrationTable", "tExternalCalibrationTable", "{0u}")
    k405, k408 = 0x7449, (0x730C, 0x736F)

    def layout_bits(rec):
        """The coefficient layout: two ranges on the K405, the K408 layout on both K408 records."""
        if rec["number"] == k405:
            return 0x2D
        if rec["number"] in k408:
            return 0
        return 0x1B

    calibration = {}
    for rec in recs:
        if "CAL" not in rec["present"]:
            continue
        parts = rec["retrievers"].split(" / ")
        ai_r = retriever[parts[0]] if "AI" in parts[0] or parts[0] == "K405" else ""
        ao_r = ""
        if len(parts) == 2:
            ao_r = retriever[parts[1]]
        elif "AO" in parts[0]:
            ao_r, ai_r = retriever[parts[0]], ""
        module = rec["family"] != "Lxxx"
        caps = "nullptr"
        if module:
            # The flag word keeps the value the AI channel layer reads (1 with AI, none without).
            caps = "&" + E.obj("kAICalibrationData", "tAICalibrationDataBlock", "{%du, %s, &%s}" % (
                1 if ai_r else 0, u32(layout_bits(rec)), cap_list))
        ext = "{&%s, nullptr}" % external_table if module else "{nullptr, nullptr}"
        ai_l = ptr(ai_layouts.get(rec["number"])) if module else "nullptr"
        ao_l = ptr(ao_layouts.get(rec["number"])) if module else "nullptr"
        if module:
            assert (ai_l != "nullptr") == (ai_r not in ("", retriever["dummy AI"])), rec["name"]
            assert (ao_l != "nullptr") == (ao_r != ""), rec["name"]
        calibration[rec["idx"]] = E.obj("kCalibrationDescription", "tCalibrationDescription",
                                        "{\"\", %s, %s, \"\", \"\", nullptr, %s, %s, %s, %s, 12u, 0u, 0u, 0u, 0u, "
                                        "%s, %s, %s, \"\", nullptr}" % (
                                            cstr(ai_r), cstr(ao_r), cstr(cal_mgr), caps, u32(ai_bits(rec)),
                                            u32(ao_bits(rec)), ext, ai_l, ao_l))
    assert sum(1 for r in recs if r["family"] != "Lxxx" and r["idx"] in calibration) == 23

    # ---- digital descriptions
    port_sup = re.search(r"\"(nLumar110::\w+)\" for port 0 of records ([\d to]+)", dt)
    port_sup_recs = record_list(port_sup.group(2))
    sup_name = E.obj("kPortSupervisorName", "const char*", cstr(port_sup.group(1)))
    no_sup_name = E.obj("kPortSupervisorName", "const char*", '""')
    # The counters' runtime supervisor, by counter index, beside the ports.
    ctr_sup = re.search(r"narrow class name of the counter's runtime supervisor \(\"([\w:]+)\" for both counters "
                        r"of both C8051 products\)", docs)
    c8051 = re.search(r"product numbers 0x([0-9A-F]+) \(product name \"[^\"]+\"\) and 0x([0-9A-F]+) "
                      r"\(product name \"[^\"]+\"\)", docs)
    if not ctr_sup or not c8051:
        sys.exit("counter supervisor or C8051 products not found")
    c8051_numbers = {int(c8051.group(1), 16), int(c8051.group(2), 16)}
    ctr_sup_name = E.obj("kCounterSupervisorName", "const char*", cstr(ctr_sup.group(1)))
    digital = {}
    for rec in recs:
        if "DIG" not in rec["present"]:
            continue
        n = digital_ports[rec["idx"]]
        items = []
        for p in range(n):
            s = sup_name if (p == 0 and rec["idx"] in port_sup_recs) else no_sup_name
            items.append("{&%s, 1u}" % s)
        arr = E.array("kPortEntries", "tDigitalPortEntry", items)
        sups = "nullptr"
        if rec["number"] in c8051_numbers:
            sups = E.array("kCounterSupervisors", "const char* const", [ctr_sup_name, ctr_sup_name, "nullptr"])
        digital[rec["idx"]] = E.obj("kDigitalDescription", "tDigitalDescription",
                                    "{%s, %du, 0u, %s}" % (arr, n, sups))
    if sum(1 for r in recs if r["number"] in c8051_numbers and r["idx"] in digital) != 2:
        sys.exit("expected both C8051 products with a digital description")

    # ---- counter descriptions
    width = int(re.search(r"counter record's second u32 is (\d+)", dt).group(1))
    crec = E.obj("kCounterRecord", "tCounterRecord", "{0u, %du}" % width)
    clist = E.array("kCounterRecords", "const tCounterRecord*", ["&" + crec, "nullptr"])
    counter = E.obj("kCounterDescription", "tCounterDescription", "{%s}" % clist)

    # ---- device values
    dv_rows = table_after(dt, "| Records | AI list; AI f64 |")
    values = {}
    for r in dv_rows:
        ai = ao = third = dig = "nullptr"
        if r[1] != "-":
            lst, v = r[1].split("; ")
            arr = E.array("kAIValues", "double", [f64(float(x)) for x in lst.split(", ")] + ["0.0"])
            ai = "&" + E.obj("kAIValuesPart", "tDeviceValuesAI", "{%s, %s}" % (arr, f64(float(v))))
        if r[2] != "-":
            ao = "&" + E.obj("kDeviceValue", "double", f64(float(r[2])))
        if r[3] != "-":
            third = "&" + E.obj("kDeviceValue", "double", f64(float(r[3])))
        if r[4] != "-":
            a, b, c, d, e = [x.strip() for x in r[4].split(",")]
            dig = "&" + E.obj("kDigitalValuesPart", "tDeviceValuesDigital",
                              "{%su, %su, %su, %s, %s}" % (a, b, c, f64(float(d)), f64(float(e))))
        d = E.obj("kDeviceValues", "tDeviceValuesDescription", "{%s, %s, %s, %s}" % (ai, ao, third, dig))
        for i in record_list(r[0]):
            values[i] = d

    # ---- family, TEDS, client factory
    # Every family-4 record with analog input streams it in transfer blocks (12590 by default).
    transfer_block = E.obj("kFamilyTransferBlock", "std::uint32_t", "%du" % CHOICES["transfer-block word"][0])
    endpoint = E.obj("kFamilyEndpoint", "std::uint8_t", "%du" % CHOICES["endpoint byte"][0])
    family = {
        4: E.obj("kFamilyDescription", "tDeviceFamilyDescription", "{4u, 2u, 1u, 0u, 0u, nullptr, &%s}" % endpoint),
        "4AI": E.obj("kFamilyDescription", "tDeviceFamilyDescription",
                     "{4u, 2u, 1u, 0u, 0u, &%s, &%s}" % (transfer_block, endpoint)),
        5: E.obj("kFamilyDescription", "tDeviceFamilyDescription", "{5u, 2u, 0u, 0u, 0u, nullptr, nullptr}"),
    }
    teds_recs = record_list(re.search(r"TEDS description `tTEDSDescription` \(records ([\d, to]+)\)", dt).group(1))
    teds_cls = re.search(r"TEDS supervisor class name \"([^\"]+)\"", dt).group(1)
    teds = E.obj("kTEDSDescription", "tTEDSDescription", "{1u, %s, nullptr, nullptr}" % cstr(teds_cls))
    fac_cls = re.search(r"factory class name \"([^\"]+)\"", dt).group(1)
    factory = E.obj("kClientFactoryDescription", "tDeviceClientFactoryDescription",
                    "{\"\", \"\", \"\", \"\", %s}" % cstr(fac_cls))

    # ---- records
    rec_names = []
    for rec in recs:
        i = rec["idx"]
        p = rec["present"]
        for key, table in (("AI", ai_desc), ("AO", ao_desc), ("DIG", digital), ("EE", eeprom), ("CAL", calibration),
                           ("CH", channel_desc), ("VAL", values), ("CLK", timebase)):
            assert (key in p) == (i in table), (i, key)
        assert ("TEDS" in p) == (i in teds_recs), i
        assert ("T" in p) == (i in timing_recs), i
        fam = 5 if rec["family"] == "Brnd" else ("4AI" if i in ai_desc else 4)
        init_ = ("{%s, %s, %s, %s, %s, %du, %du, %s, %s, %s, %s, %s, %s, %s, %s, %s, nullptr, nullptr, %s, %du, %s, %du, "
                 "&%s, %s, %du, %s, %du, %s, %du, %du, %du, %s, %du, 0u, nullptr, nullptr}") % (
            cstr(rec["name"]), u32(rec["number"]), tag("udaq"), tag("  em"), tag(rec["family"]), rec["flag1"], rec["word2"],
            cstr(help_key(rec)), ptr(timing if i in timing_recs else None), ptr(ai_desc.get(i)), ptr(ao_desc.get(i)),
            ptr(digital.get(i)), ptr(eeprom.get(i)), ptr(calibration.get(i)), ptr(channel_desc.get(i)),
            ptr(counter if "CTR" in p else None), ptr(values.get(i)), flag3(i), ptr(timebase.get(i)), flag4(i),
            family[fam], ptr(teds if i in teds_recs else None), word5(i), tag("  em"), rec["version"],
            ptr(factory if "FAC" in p else None), flag6(i), flag7(i), flag8(i), cstr(rec["display"]), flag9(i))
        # No record has an output-FIFO description or an export route.
        init_ = init_[:-1] + ", nullptr, nullptr}"
        rec_names.append(E.obj("kRecord", "tDeviceDescription", init_, key=("record", i)))

    # ---- unsupported products
    us = re.search(r"for the 16 module product numbers ([0-9A-Fx, ]+) \(first all with (0x[0-9A-F]+) in this order, "
                   r"then all with (0x[0-9A-F]+)\)", dt)
    mods = [int(x, 16) for x in us.group(1).split(",")]
    assert len(mods) == 16
    unsupported = [m * 65536 + int(us.group(2), 16) for m in mods] + [m * 65536 + int(us.group(3), 16) for m in mods]

    out = []
    out.append("// Generated by tools/gen-device-table.py; do not edit by hand.")
    out.append("// The constant device description table: records, shared descriptions and")
    out.append("// physical-channel entries, with the list of products no longer supported.")
    out.append('#include "runtime/core/deviceDescription.h"')
    out.append("")
    out.append("namespace nHolvar100 {")
    out.append("")
    out += [designate(*d) for d in E.exported]
    out.append("")
    out.append("namespace {")
    out.append("")
    out += [designate(*d) for d in E.lines]
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const tDeviceDescription* const kDeviceDescriptions[kDeviceDescriptionCount] = {")
    for n in rec_names:
        out.append("    &%s," % n)
    out.append("};")
    out.append("")
    out.append("const std::uint32_t kUnsupportedProductNumbers[kUnsupportedProductCount] = {")
    for k in range(0, 32, 4):
        out.append("    " + " ".join("0x%08Xu," % v for v in unsupported[k:k + 4]))
    out.append("};")
    out.append("")
    out.append("}  // namespace nHolvar100")
    print("\n".join(out))


def parse_rules(text, ncand):
    """Decodes a rule column into (kind, interval index, a, b) tuples, in order."""
    if text == "none":
        return []
    key_kind_exclude = {"key1": 0, "key2": 1, "key3": 2, "key4": 10, "key0": 11}
    key_kind_select = {"key1": 5, "key2": 6, "key3": 7}

    def ivs(clause):
        out = []
        for part in re.split(r", | and ", clause):
            m = re.fullmatch(r"I(\d+)(?: to I(\d+))?", part.strip())
            lo = int(m.group(1))
            hi = int(m.group(2) or lo)
            out += list(range(lo, hi + 1))
        return out

    def values(clause):
        clause = clause.replace(" or ", ", ")
        out = []
        for part in clause.split(","):
            m = re.fullmatch(r"(\d+)(?: to (\d+))?", part.strip())
            out += list(range(int(m.group(1)), int(m.group(2) or m.group(1)) + 1))
        return out

    rules = []
    # Paired select rules: "then, each when key3 = B: select Ix when key1 = ... (one rule each), ..., in the key1 order ..."
    m = re.search(r"then, each when (key\d) = (\d+): (.*), in the (key\d) order ([\d, ]+)$", text)
    if m:
        head = text[:m.start()].rstrip("; ")
        rules += parse_rules(head, ncand)
        b = int(m.group(2))
        pick = {}
        for sm in re.finditer(r"select I(\d+) when (key\d) = ([\d, or]+) \(one rule each\)", m.group(3)):
            for v in values(sm.group(3)):
                pick[v] = int(sm.group(1))
        for v in [int(x) for x in m.group(5).split(",")]:
            kind = {"key1": 8, "key2": 9}[m.group(4)]
            rules.append((kind, pick[v], v, b))
        return rules
    # Groups by key4: "then by key4: 18, 14 ... each exclude ...; 0 excludes all but I10; ...; rules in the key4 order ..."
    m = re.search(r"then by (key\d): (.*); rules in the key\d order ([\d, ]+)$", text)
    if m:
        head = text[:m.start()].rstrip("; ")
        rules += parse_rules(head, ncand)
        kind = key_kind_exclude[m.group(1)]
        groups = {}
        for clause in m.group(2).split("; "):
            clause = re.sub(r" \(leaving [^)]*\)", "", clause)
            cm = re.fullmatch(r"([\d, and]+?) (?:each )?excludes? (all but )?(.*)", clause)
            keep = ivs(cm.group(3))
            excl = [k for k in range(ncand) if k not in keep] if cm.group(2) else keep
            for v in values(cm.group(1).replace(" and ", ", ")):
                groups[v] = excl
        for v in [int(x) for x in m.group(3).split(",")]:
            for iv in groups[v]:
                rules.append((kind, iv, v, 0))
        return rules
    for clause in text.split("; "):
        cm = re.fullmatch(r"(exclude|select) (.*?) when (key\d) = (.*)", clause.strip())
        if not cm:
            sys.exit("rule clause: " + clause)
        table = key_kind_exclude if cm.group(1) == "exclude" else key_kind_select
        kind = table[cm.group(3)]
        # One rule per value, and for each value one rule per interval.
        for v in values(cm.group(4)):
            for iv in ivs(cm.group(2)):
                rules.append((kind, iv, v, 0))
    return rules


if __name__ == "__main__":
    main()
