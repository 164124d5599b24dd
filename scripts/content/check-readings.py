#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Checks the carried texts' readings (resources/texts/): each readings file holds its text's
lines, one reading per Han character; every reading is a valid Mandarin syllable with at most
one tone mark; the tables are well formed; and the rule the program applies (longest fixed
word of reading-words.txt first, else the default of reading-chars.txt) gives exactly the
readings files. Prints every fault and exits 1 if there is one."""

import collections
import sys

import readings_common as rc


def main():
    faults = []

    def fault(where, what):
        faults.append(f"{where}: {what}")

    words, chars = {}, {}
    for path, into, single in ((rc.WORDS, words, False), (rc.CHARS, chars, True)):
        for n, key, readings in rc.read_table(path):
            where = f"{path.name}:{n}"
            if not key or not all(rc.is_han(c) for c in key):
                fault(where, f"{key!r} is not a run of Han characters")
                continue
            if single and len(key) != 1:
                fault(where, f"{key} is not one character")
            if not single and len(key) < 2:
                fault(where, f"{key} is a single character: put it in {rc.CHARS.name}")
            if len(readings) != len(key):
                fault(where, f"{key} has {len(readings)} readings for {len(key)} characters")
            for r in readings:
                if rc.syllable_fault(r):
                    fault(where, f"{key} {r}: {rc.syllable_fault(r)}")
            if key in into:
                fault(where, f"{key} is already in the table")
            into[key] = readings if not single else readings[0]

    mandarin, _ = rc.unihan()
    counts = collections.defaultdict(collections.Counter)
    used = collections.Counter()
    for text, readings_name in rc.PAIRS:
        lines = rc.text_lines(text)
        rows = rc.reading_lines(readings_name)
        if len(rows) != len(lines):
            fault(readings_name, f"{len(rows)} lines for the {len(lines)} of {text}")
        for n, (line, row) in enumerate(zip(lines, rows), 1):
            where = f"{readings_name}:{n}"
            han = [c for c in line if rc.is_han(c)]
            if len(row) != len(han):
                fault(where, f"{len(row)} readings for {len(han)} Han characters of {line!r}")
                continue
            for c, r in zip(han, row):
                counts[c][r] += 1
                if rc.syllable_fault(r):
                    fault(where, f"{c} {r}: {rc.syllable_fault(r)}")
            taken = rc.apply_rule(line, words, chars)
            for (i, expected, w), (c, r) in zip(taken, zip(han, row)):
                if expected != r:
                    ctx = line[max(0, i - 4):i] + "[" + c + "]" + line[i + 1:i + 5]
                    fault(where, f"{ctx}: the file reads {r}, the tables give {expected} "
                                 f"(from {'the word ' + w if w != c else 'the default'})")
            # Every word at every place it stands, also where a longer word is taken there:
            # its readings must be the file's, unless a longer word that reads otherwise
            # overlaps it (a different cut, such as 等分 in 等分为二十类).
            reading_at = {i: r for (i, _, _), r in zip(taken, row)}
            longer = [(i, len(w)) for i, _, w in taken if len(w) > 1]
            for w, readings in words.items():
                start = line.find(w)
                while start >= 0:
                    got = [reading_at.get(start + k) for k in range(len(w))]
                    if got == readings:
                        used[w] += 1
                    elif not any(a < start + len(w) and start < a + n and n > len(w)
                                 for a, n in longer):
                        fault(where, f"the word {w} reads {' '.join(readings)} but the file "
                                     f"reads {' '.join(str(g) for g in got)} here")
                    start = line.find(w, start + 1)

    for c, seen in counts.items():
        if c not in chars:
            fault(rc.CHARS.name, f"{c} has no default")
        elif seen[chars[c]] != max(seen.values()) and not (
                seen[chars[c]] and mandarin.get(c, [None])[0] == chars[c]):
            fault(rc.CHARS.name, f"{c} defaults to {chars[c]} ({seen[chars[c]]} places) but "
                                 f"is read {seen.most_common(1)[0][0]} in "
                                 f"{seen.most_common(1)[0][1]}")
    for c in chars:
        if c not in counts:
            fault(rc.CHARS.name, f"{c} is in no carried text")
    for w in words:
        if not used[w]:
            fault(rc.WORDS.name, f"{w} stands nowhere in the carried texts")

    for f in faults:
        print(f)
    print(f"{len(faults)} faults; {len(words)} words, {len(chars)} characters, "
          f"{sum(sum(c.values()) for c in counts.values())} readings")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
