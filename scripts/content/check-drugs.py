#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Checks the drug layer (resources/texts/verse-drugs.txt and compositions.txt) against the
verse: the mentions file holds the verse's lines, each mention on the characters of its line,
none on a heading, entry line, 增辑, appendix heading or empty line, spans never partly
overlapping; every formula's drugs are among its entry's mentions, or are its base's drugs with
its changes, the base's first in the base's order; every entry, and every formula the verse
names inside another's verse that is listed here, has its line; full names are the standard
ones. Prints every fault and exits 1 if there is one."""

import collections
import pathlib
import re
import sys

TEXTS = pathlib.Path(__file__).resolve().parent.parent.parent / "resources" / "texts"
VERSE = TEXTS / "verse.txt"
MENTIONS = TEXTS / "verse-drugs.txt"
COMPOSITIONS = TEXTS / "compositions.txt"

NUMERALS = "一二三四五六七八九十"

# Formulas that the verse names inside another entry's verse: each must have its line.
NAMED_INSIDE = ["六君子汤", "异功散", "香砂六君子汤", "八珍汤", "十全大补汤", "胃风汤", "温胆汤",
                "导痰汤", "四苓散", "猪苓汤", "六味地黄丸"]

# Names that are written forms or other names of a drug, never its full name here, with the
# full name the layer writes (the conventions of NOTES.md, 组成).
NOT_FULL_NAMES = {
    "杏仁": "苦杏仁", "杏": "苦杏仁", "橘皮": "陈皮", "陈": "陈皮", "丹皮": "牡丹皮",
    "龟版": "龟甲", "龟板": "龟甲", "鼠粘子": "牛蒡子", "鼠粘": "牛蒡子", "牛蒡": "牛蒡子",
    "山栀": "栀子", "栀": "栀子", "山栀子": "栀子", "豉": "淡豆豉", "豆豉": "淡豆豉",
    "桑皮": "桑白皮", "地骨": "地骨皮", "山萸": "山茱萸", "萸肉": "山茱萸", "山茱": "山茱萸",
    "玄胡": "延胡索", "延胡": "延胡索", "元胡": "延胡索", "黑丑": "牵牛子", "牵牛": "牵牛子",
    "淮药": "山药", "淮山": "山药", "怀山药": "山药", "薯蓣": "山药",
    "麦门冬": "麦冬", "天门冬": "天冬", "枣仁": "酸枣仁", "芍药": "白芍 or 赤芍",
    "地黄": "生地黄 or 熟地黄", "生地": "生地黄", "熟地": "熟地黄", "干地黄": "生地黄",
    "参": "a named 参", "苓": "茯苓 or 猪苓", "术": "白术 or 苍术", "草": "甘草", "桂": "桂枝 or 肉桂",
    "姜": "生姜 or 干姜", "枣": "大枣", "甘": "甘草", "芪": "黄芪", "连": "黄连", "芩": "黄芩",
    "归": "当归", "芎": "川芎", "朴": "厚朴", "夏": "半夏", "母": "知母 or 贝母",
}

# Drugs a line names that are in none of its entry's formulas, each with the reason: what the
# formula is used in place of, what it leaves out, a variant that the verse gives no name.
NAMED_OUTSIDE_FORMULAS = {
    ("2.8", "麻黄"): "太阳无汗代麻黄: 海藏神术散 is taken in place of 麻黄",
    ("2.13", "麻黄"): "用代麻黄功不惭: 葱白 and 豉 in place of 麻黄",
    ("3.3", "厚朴"): "不用朴实: 调胃承气汤 leaves out 大承气汤's 厚朴 and 枳实",
    ("3.3", "枳实"): "不用朴实: 调胃承气汤 leaves out 大承气汤's 厚朴 and 枳实",
    ("9.5", "附子"): "不用附子及干姜: what 当归四逆汤 does not take",
    ("9.5", "干姜"): "不用附子及干姜: what 当归四逆汤 does not take",
    ("9.9", "苍术"): "仍有苍术防风剂: variants that the verse gives no name",
    ("9.9", "防风"): "仍有苍术防风剂: variants that the verse gives no name",
    ("17.9", "龙骨"): "或将龙骨牡蛎扪: a powder rubbed on, besides the formula",
    ("15.1", "石膏"): "若云三黄石膏汤: the formula of its own entry 6.4, named again here",
    ("15.1", "麻黄"): "若云三黄石膏汤: the formula of its own entry 6.4, named again here",
    ("15.1", "淡豆豉"): "若云三黄石膏汤: the formula of its own entry 6.4, named again here",
}

# Drugs that a derived formula adds without its entry's lines naming them: they come with a
# second formula whose name the verse writes.
ADDED_THROUGH_A_NAME = {
    ("大橘皮汤", "滑石"): "五苓六一二方缀: 六一散 (滑石 甘草) joined to 五苓散",
    ("大橘皮汤", "甘草"): "五苓六一二方缀: 六一散 (滑石 甘草) joined to 五苓散",
    ("八珍汤", "人参"): "八珍合入四君子: 四君子汤 joined to 四物汤",
    ("八珍汤", "白术"): "八珍合入四君子: 四君子汤 joined to 四物汤",
    ("八珍汤", "茯苓"): "八珍合入四君子: 四君子汤 joined to 四物汤",
    ("八珍汤", "甘草"): "八珍合入四君子: 四君子汤 joined to 四物汤",
}

CHANGE = re.compile(r"^[+-][^\s+*-]+$")
ITEM = re.compile(r"^(\d+):(\d+)=([^\s:=*+-]+)$")
WHERE = re.compile(r"^(\d+)\.((?:增|附一|附二)?\d+)(?: (\S+)((?: [+-]\S+)*))?$")


def numeral(text):
    if text == "十":
        return 10
    if text.startswith("十"):
        return 10 + NUMERALS.index(text[1]) + 1
    if text.endswith("十"):
        return (NUMERALS.index(text[0]) + 1) * 10
    if "十" in text:
        tens, ones = text.split("十")
        return (NUMERALS.index(tens) + 1) * 10 + NUMERALS.index(ones) + 1
    return NUMERALS.index(text) + 1


def lines_of(path):
    lines = path.read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def is_han(c):
    return "\u3400" <= c <= "\u9fff" or "\uf900" <= c <= "\ufaff" or "\U00020000" <= c <= "\U000323af"


def read_entries(verse):
    """Each entry's code ("1.1", "1.增3", "20.附一2") -> (name, entry line, last verse line), and
    the numbers of the lines that no mention may stand on (1-based)."""
    entries, closed = {}, set()
    category, section, current = 0, "", None
    for n, line in enumerate(verse, 1):
        heading = re.match(r"^>>>>>>(.+?)、", line)
        entry = re.match(r"^(\d+)．(.+)$", line)
        if heading:
            category, section, current = numeral(heading.group(1)), "", None
        elif line == "增辑":
            section, current = "增", None
        elif line.startswith("附："):
            section, current = "附" + line[len("附：("):][:1], None
        elif entry:
            current = f"{category}.{section}{entry.group(1)}"
            entries[current] = [entry.group(2), n, n]
        elif line.strip() and current:
            entries[current][2] = n
            continue
        closed.add(n)
    return entries, closed


def main():
    faults = []

    def fault(where, what):
        faults.append(f"{where}: {what}")

    verse = lines_of(VERSE)
    entries, closed = read_entries(verse)

    # The mentions, by line number (1-based): (start, length, drug, written).
    rows = lines_of(MENTIONS)
    if len(rows) != len(verse):
        fault(MENTIONS.name, f"{len(rows)} lines for the {len(verse)} of {VERSE.name}")
    mentions = {}
    for n, (line, row) in enumerate(zip(verse, rows), 1):
        where = f"{MENTIONS.name}:{n}"
        if not row:
            continue
        if n in closed:
            fault(where, f"mentions on a line that is no verse line: {line!r}")
            continue
        items = []
        for item in row.split(" "):
            m = ITEM.match(item)
            if not m:
                fault(where, f"cannot read {item!r}")
                continue
            start, length, drug = int(m.group(1)), int(m.group(2)), m.group(3)
            written = line[start:start + length]
            if length == 0 or start + length > len(line):
                fault(where, f"{item} runs past the line ({len(line)} characters)")
            elif not all(is_han(c) for c in written):
                fault(where, f"{item} covers {written!r}, not only Han characters")
            else:
                items.append((start, length, drug, written))
        for a, b in zip(items, items[1:]):
            if b[0] < a[0]:
                fault(where, f"{b[0]}:{b[1]} stands before {a[0]}:{a[1]}")
            elif b[:2] == a[:2] and b[2] == a[2]:
                fault(where, f"{a[2]} twice on {a[0]}:{a[1]}")
            elif b[:2] != a[:2] and b[0] < a[0] + a[1]:
                fault(where, f"{a[0]}:{a[1]}={a[2]} and {b[0]}:{b[1]}={b[2]} overlap")
        mentions[n] = items

    named_in = collections.defaultdict(set)  # entry code -> the drugs its lines name
    for code, (_, first, last) in entries.items():
        for n in range(first, last + 1):
            named_in[code].update(drug for _, _, drug, _ in mentions.get(n, []))

    # The compositions: name -> list of (entry code, drugs, base, changes, symptom changes, row).
    formulas = []
    for k, row in enumerate(lines_of(COMPOSITIONS), 1):
        where = f"{COMPOSITIONS.name}:{k}"
        columns = row.split("\t")
        if len(columns) != 4:
            fault(where, f"{len(columns)} columns")
            continue
        name, drugs, place, symptoms = columns
        m = WHERE.match(place)
        if not name or not m:
            fault(where, f"cannot read the name or the place {place!r}")
            continue
        code, base, changes = f"{m.group(1)}.{m.group(2)}", m.group(3), (m.group(4) or "").split()
        if code not in entries:
            fault(where, f"no entry {code}")
            continue
        listed = drugs.split(" ") if drugs else []
        if not listed or not all(re.match(r"^[^\s*+-]+\*?$", d) for d in listed):
            fault(where, f"cannot read the drugs {drugs!r}")
            continue
        plain = [d.rstrip("*") for d in listed]
        if len(set(plain)) != len(plain):
            fault(where, f"{name} lists a drug twice")
        parts = []
        for part in symptoms.split("；") if symptoms else []:
            symptom, _, changed = part.rpartition(":")
            if not changed or not all(CHANGE.match(c) for c in changed.split(" ")):
                fault(where, f"cannot read the change for a symptom {part!r}")
                continue
            parts.append((symptom, changed.split(" ")))
        if any(f["name"] == name and f["code"] == code for f in formulas):
            fault(where, f"{name} twice in {code}")
        formulas.append({"name": name, "code": code, "drugs": plain, "base": base,
                         "changes": changes, "symptoms": parts, "row": k})

    by_name = collections.defaultdict(list)
    for i, f in enumerate(formulas):
        by_name[f["name"]].append(i)

    def base_of(i):
        """The base as the program takes it: the formula of that name in the same entry, else
        the last of that name before, else the first after."""
        f = formulas[i]
        same = [j for j in by_name.get(f["base"], []) if j != i and formulas[j]["code"] == f["code"]]
        before = [j for j in by_name.get(f["base"], []) if j < i]
        after = [j for j in by_name.get(f["base"], []) if j > i]
        return (same or before[-1:] or after[:1] or [None])[0]

    for i, f in enumerate(formulas):
        where = f"{COMPOSITIONS.name}:{f['row']}"
        named = named_in[f["code"]]
        if f["base"]:
            j = base_of(i)
            if j is None:
                fault(where, f"{f['name']}: no formula {f['base']} for its base")
                continue
            if len(by_name[f["base"]]) > 1 and formulas[j]["code"] != f["code"]:
                fault(where, f"{f['name']}: its base {f['base']} names {len(by_name[f['base']])} formulas")
            seen, k = {i}, j
            while k is not None and formulas[k]["base"]:
                if k in seen:
                    fault(where, f"{f['name']}: its bases go round")
                    break
                seen.add(k)
                k = base_of(k)
            want = list(formulas[j]["drugs"])
            for change in f["changes"]:
                drug = change[1:]
                if change[0] == "+":
                    if drug not in named and (f["name"], drug) not in ADDED_THROUGH_A_NAME:
                        fault(where, f"{f['name']}: +{drug} is not among the mentions of {f['code']}")
                    want.append(drug)
                elif drug in want:
                    want.remove(drug)
                else:
                    fault(where, f"{f['name']}: -{drug} is not in {f['base']}")
            kept = [drug for drug in want if drug in formulas[j]["drugs"]]
            if sorted(f["drugs"]) == sorted(want) and f["drugs"][:len(kept)] != kept:
                fault(where, f"{f['name']}: lists {' '.join(f['drugs'])}, but {f['base']}'s drugs "
                             f"come first in its order: {' '.join(kept)}")
            if sorted(f["drugs"]) != sorted(want):
                fault(where, f"{f['name']}: lists {' '.join(f['drugs'])}, but {f['base']} "
                             f"{' '.join(f['changes'])} gives {' '.join(want)}")
        else:
            for drug in f["drugs"]:
                if drug not in named:
                    fault(where, f"{f['name']}: {drug} is not among the mentions of {f['code']}")
        for symptom, changed in f["symptoms"]:
            for change in changed:
                drug = change[1:]
                if change[0] == "+" and drug not in named:
                    fault(where, f"{f['name']}: {symptom}:+{drug} is not among the mentions of {f['code']}")
                if change[0] == "-" and drug not in f["drugs"]:
                    fault(where, f"{f['name']}: {symptom}:-{drug} is not in the formula")

    for code, (name, line, _) in entries.items():
        if not any(f["code"] == code and f["name"] == name for f in formulas):
            fault(f"{VERSE.name}:{line}", f"the entry {code} {name} has no line of its name")
    for name in NAMED_INSIDE:
        if name not in by_name:
            fault(COMPOSITIONS.name, f"no line for {name}")

    # Every drug a line names stands in a formula of its entry: its composition, its changes
    # or its changes for a symptom.
    for code, named in named_in.items():
        used = set()
        for f in formulas:
            if f["code"] == code:
                used.update(f["drugs"])
                used.update(c[1:] for c in f["changes"])
                used.update(c[1:] for _, changed in f["symptoms"] for c in changed)
        for drug in sorted(named - used):
            if (code, drug) in NAMED_OUTSIDE_FORMULAS:
                continue
            fault(f"{MENTIONS.name}", f"{code} {entries[code][0]}: {drug} is named but in none of its formulas")

    for key, reason in list(NAMED_OUTSIDE_FORMULAS.items()) + list(ADDED_THROUGH_A_NAME.items()):
        if key[0] not in entries and key[0] not in by_name:
            fault(pathlib.Path(__file__).name, f"{key}: no such entry or formula ({reason})")
    for n, items in mentions.items():
        for _, _, drug, _ in items:
            if drug in NOT_FULL_NAMES:
                fault(f"{MENTIONS.name}:{n}", f"{drug} is no full name here ({NOT_FULL_NAMES[drug]})")
    for f in formulas:
        for drug in f["drugs"]:
            if drug in NOT_FULL_NAMES:
                fault(f"{COMPOSITIONS.name}:{f['row']}", f"{drug} is no full name here ({NOT_FULL_NAMES[drug]})")

    count = sum(len(v) for v in mentions.values())
    derived = sum(1 for f in formulas if f["base"])
    print(f"{count} mentions on {len(mentions)} lines; {len(formulas)} formulas "
          f"({len(formulas) - derived} of their own, {derived} made from another)")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
