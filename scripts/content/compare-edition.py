#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Compare the carried verse text with a transcription of the edition.

The transcription has headings "一、补益之剂", entries "1.四君子汤" and verse
halves joined by an ASCII space. The carried text (resources/texts/verse.txt)
is that transcription in the reader's shape, with the corrections listed in
the table of resources/texts/NOTES.md applied and the copying gap of 导气汤 /
疝气汤 repaired. In a cell of that table "<br>" stands for a line break, so
that a row can restore a verse line the transcription lost.

  compare-edition.py TRANSCRIPTION            compare and check every difference
  compare-edition.py TRANSCRIPTION --write    rebuild verse.txt from the two

Exit status 1 when the text is not the transcription plus the listed
corrections.
"""

import argparse
import difflib
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SEP = "\u3000"

# The copying gap: the transcription's "10.导气汤" carries the verse of
# 疝气汤, whose heading is lost, and 导气汤's own lines are gone.
GAP_CATEGORY = "十一"
GAP_ENTRY = "导气汤"
GAP_LINES = ["寒疝痛用导气汤" + SEP + "川楝茴香与木香", "吴茱萸以长流水" + SEP + "散寒通气和小肠"]
GAP_NEXT = "疝气汤"


def parse(lines):
    """Categories from lines of either shape: each a dict with numeral, name and
    sections [(marker, [[number, name, [verse lines]]])]; marker '' opens it."""
    cats = []
    for no, line in enumerate(lines, 1):
        if not line:
            continue
        m = re.fullmatch(r"(?:>>>>>>)?([一二三四五六七八九十]+)、(\S+之剂)", line)
        if m:
            cats.append({"numeral": m[1], "name": m[2], "sections": [["", []]]})
            continue
        if not cats:
            raise SystemExit(f"line {no}: text before the first heading: {line}")
        if line == "增辑" or line.startswith("附："):
            cats[-1]["sections"].append([line, []])
            continue
        m = re.fullmatch(r"(\d+)[.．](\S+)", line)
        if m:
            cats[-1]["sections"][-1][1].append([int(m[1]), m[2], []])
            continue
        halves = re.split(f"[ {SEP}]", line)
        entries = cats[-1]["sections"][-1][1]
        if len(halves) != 2 or not entries:
            raise SystemExit(f"line {no}: a line of no kind: {line}")
        entries[-1][2].append(SEP.join(halves))
    return cats


def read_corrections(notes):
    """Rows of the table in NOTES.md: (row, numeral, entry, transcription, text).
    Rows whose transcription cell is in parentheses describe the gap."""
    rows = []
    for line in notes.read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 5 or not cells[0].isdigit():
            continue
        numeral, entry = cells[1].split(" ", 1)
        old, new = (c.replace("<br>", "\n") for c in cells[2:4])
        rows.append((int(cells[0]), numeral, entry, old, new))
    return rows


def corrected(edition, rows):
    """The transcription with the listed corrections and the gap repaired."""
    cats = [dict(c, sections=[[m, [[n, name, list(v)] for n, name, v in es]] for m, es in c["sections"]])
            for c in edition]
    by_place = {}
    for c in cats:
        for _, es in c["sections"]:
            for e in es:
                by_place.setdefault((c["numeral"], e[1]), []).append(e)
    problems = []
    # Rows name the entry as the transcription spells it: look them all up first.
    targets = []
    for row, numeral, entry, old, new in rows:
        found = by_place.get((numeral, entry), [])
        if len(found) != 1:
            problems.append(f"row {row}: {numeral} {entry}: {len(found)} entries of that name")
            continue
        targets.append((row, found[0], old, new))
    for row, e, old, new in targets:
        if old.startswith("("):
            continue
        text = "\n".join([e[1]] + e[2])
        if text.count(old) != 1:
            problems.append(f"row {row}: {e[1]}: {old} occurs {text.count(old)} times")
            continue
        parts = text.replace(old, new).split("\n")
        e[1], e[2] = parts[0], parts[1:]
    for c in cats:
        if c["numeral"] != GAP_CATEGORY:
            continue
        for _, es in c["sections"]:
            for i, e in enumerate(es):
                if e[1] == GAP_ENTRY and e[2] != GAP_LINES:
                    es[i:i + 1] = [[e[0], GAP_ENTRY, list(GAP_LINES)], [e[0] + 1, GAP_NEXT, e[2]]]
                    break
    return cats, problems


def render(cats):
    """The reader's shape: see the conventions in NOTES.md."""
    out = []
    for ci, c in enumerate(cats):
        if ci:
            out += [""] * (4 if ci == 1 else 3)
        out.append(f">>>>>>{c['numeral']}、{c['name']}")
        for marker, es in c["sections"]:
            if marker == "增辑":
                out += ["", marker]
            elif marker:
                out.append(marker)
            for n, name, verses in es:
                out.append(f"{n}．{name}")
                out += verses
    return out


def flat(cats):
    """(numeral, marker, name, verse lines) of every entry, in order."""
    return [(c["numeral"], m, e[1], e[2]) for c in cats for m, es in c["sections"] for e in es]


def distance(a, b):
    """Edit distance (insertions, deletions, substitutions) of two short lines."""
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca != cb))
    return row[-1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("transcription", type=Path)
    parser.add_argument("--text", type=Path, default=ROOT / "resources/texts/verse.txt")
    parser.add_argument("--notes", type=Path, default=ROOT / "resources/texts/NOTES.md")
    parser.add_argument("--write", action="store_true", help="rebuild the text")
    args = parser.parse_args()

    edition = parse(args.transcription.read_text(encoding="utf-8").splitlines())
    rows = read_corrections(args.notes)
    expected, problems = corrected(edition, rows)
    for p in problems:
        print("note:", p)
    if problems:
        return 1
    expected_lines = render(expected)
    if args.write:
        args.text.write_text("\n".join(expected_lines) + "\n", encoding="utf-8")
    text_lines = args.text.read_text(encoding="utf-8").split("\n")
    if text_lines and text_lines[-1] == "":
        text_lines.pop()
    text = parse(text_lines)

    ed_entries, tx_entries = flat(edition), flat(text)
    # Entries: every entry of the transcription, under its corrected name.
    renamed = {(r[1], r[2]): r[4] for r in rows if r[3] == r[2]}
    names = {(n, name) for n, _, name, _ in tx_entries}
    missing = [f"{n} {name}" for n, _, name, _ in ed_entries
               if (n, renamed.get((n, name), name)) not in names]
    exact_names = sum((n, name) in names for n, _, name, _ in ed_entries)

    # Verse lines: align the two sequences, then measure each pair.
    ed_verses = [v for *_, vs in ed_entries for v in vs]
    tx_verses = [v for *_, vs in tx_entries for v in vs]
    exact = within_one = 0
    departures = []
    sm = difflib.SequenceMatcher(None, ed_verses, tx_verses, autojunk=False)
    for op, i1, i2, j1, j2 in sm.get_opcodes():
        if op == "equal":
            exact += i2 - i1
            continue
        for k in range(max(i2 - i1, j2 - j1)):
            a = ed_verses[i1 + k] if i1 + k < i2 else None
            b = tx_verses[j1 + k] if j1 + k < j2 else None
            d = distance(a, b) if a and b else None
            if d == 1:
                within_one += 1
            departures.append((d, a, b))

    print(f"transcription: {len(ed_entries)} entries, {len(ed_verses)} verse lines")
    print(f"text:          {len(tx_entries)} entries, {len(tx_verses)} verse lines")
    print(f"entries of the transcription found: {len(ed_entries) - len(missing)} "
          f"({exact_names} under the same name, the rest under a corrected name)")
    for m in missing:
        print("  missing:", m)
    n = len(ed_verses)
    print(f"verse lines exact: {exact} ({100 * exact / n:.1f} %); within one character: "
          f"{exact + within_one} ({100 * (exact + within_one) / n:.1f} %)")
    for d, a, b in departures:
        if d != 1:
            print(f"  {'-' if d is None else d}: {a or '(none)'} -> {b or '(none)'}")
    print(f"corrections listed: {len(rows)}")
    if text_lines != expected_lines:
        print("the text is not the transcription with the listed corrections:")
        for line in difflib.unified_diff(expected_lines, text_lines, "expected", str(args.text), lineterm="", n=1):
            print(" ", line)
        return 1
    print("the text is the transcription with the listed corrections")
    return 0


if __name__ == "__main__":
    sys.exit(main())
