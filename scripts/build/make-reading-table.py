#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Writes the reading tables of the core as one C++ source, at build time.

    make-reading-table.py OUTPUT reading-words.txt reading-chars.txt Unihan_Readings.txt.bz2

The default reading of a character is the one reading-chars.txt gives (the reviewed readings of
the characters of the carried texts), else the first kMandarin value of the character database.
The fixed words of reading-words.txt are sorted by their first two code units, the longest first,
so that the first word of its group that matches at a place is the longest one.

Out: the table of distinct syllables (with their tone marks), the defaults as runs of code
points (an index into the syllables, or none), and the words with their readings. Standard
library only; the source is written only when it changes.
"""

import bz2
import os
import sys

NO_READING = 0xFFFF
# Code points between two characters with a reading that are kept in one run rather than
# starting a new one: a hole costs two bytes a code point, a run sixteen.
MAX_HOLE = 8

HAN_RANGES = [
    (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x2A6DF), (0x2A700, 0x2B73F),
    (0x2B740, 0x2B81F), (0x2B820, 0x2CEAF), (0x2CEB0, 0x2EBEF), (0x2F800, 0x2FA1F),
    (0x30000, 0x3134F), (0x31350, 0x323AF),
]


class DataError(Exception):
    pass


def is_han(c):
    cp = ord(c)
    return any(lo <= cp <= hi for lo, hi in HAN_RANGES)


def data_lines(path):
    """(line number, line) of a readings file, without comments and blank lines."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise DataError(f"{path}: cannot be read: {e.strerror}")
    if text.startswith("\ufeff"):
        text = text[1:]
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r")
        if not line.strip() or line.startswith("#"):
            continue
        yield number, line


def check_reading(path, number, reading):
    if not reading or any(not ("a" <= c <= "z" or c in "üāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹḿê\u0304\u0301\u030c\u0300")
                          for c in reading):
        raise DataError(f"{path}:{number}: '{reading}' is not a pinyin syllable in lower case")


def read_chars(path):
    readings = {}
    for number, line in data_lines(path):
        parts = line.split("\t")
        if len(parts) != 2 or len(parts[0]) != 1 or not is_han(parts[0]):
            raise DataError(f"{path}:{number}: expected one Han character, a TAB and its reading")
        char, reading = parts[0], parts[1].strip()
        check_reading(path, number, reading)
        if char in readings and readings[char] != reading:
            raise DataError(f"{path}:{number}: {char} has a second reading ({readings[char]}, {reading})")
        readings[char] = reading
    return readings


def read_words(path):
    words = {}
    for number, line in data_lines(path):
        parts = line.split("\t")
        if len(parts) != 2 or not parts[0]:
            raise DataError(f"{path}:{number}: expected a word, a TAB and its readings")
        word, readings = parts[0], parts[1].split()
        if not all(is_han(c) for c in word):
            raise DataError(f"{path}:{number}: the word '{word}' holds a character that is not Han")
        if len(readings) != len(word):
            raise DataError(f"{path}:{number}: '{word}' has {len(word)} characters but {len(readings)} readings")
        for reading in readings:
            check_reading(path, number, reading)
        if word in words and words[word] != readings:
            raise DataError(f"{path}:{number}: '{word}' is listed twice with different readings")
        words[word] = readings
    return words


def read_unihan(path):
    if not os.path.exists(path):
        raise DataError(f"{path} is missing: install Debian's unicode-data (scripts/build/install-deps.sh)")
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] == "kMandarin":
                readings[int(parts[0][2:], 16)] = parts[2].split()[0]
    if not readings:
        raise DataError(f"{path}: holds no kMandarin reading")
    return readings


def utf16_units(text):
    data = text.encode("utf-16-le")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


def u16_literal(text):
    out = []
    for c in text:
        cp = ord(c)
        out.append(c if 0x20 <= cp < 0x7F and c not in "\\\"" else f"\\U{cp:08X}" if cp > 0xFFFF else f"\\u{cp:04X}")
    return 'u"' + "".join(out) + '"'


def runs_of(defaults):
    """(first code point, [syllable index or NO_READING]) runs over the code points with a reading."""
    runs = []
    for cp in sorted(defaults):
        if runs and cp - (runs[-1][0] + len(runs[-1][1])) <= MAX_HOLE:
            first, values = runs[-1]
            values.extend([NO_READING] * (cp - first - len(values)))
            values.append(defaults[cp])
        else:
            runs.append((cp, [defaults[cp]]))
    return runs


def wrapped(items, per_line):
    return ",\n".join("    " + ", ".join(items[i:i + per_line]) for i in range(0, len(items), per_line))


def source(chars, words, unihan):
    merged = dict(unihan)
    merged.update({ord(c): r for c, r in chars.items()})
    syllables = sorted(set(merged.values()) | {r for rs in words.values() for r in rs})
    index = {s: i for i, s in enumerate(syllables)}
    if len(syllables) >= NO_READING:
        raise DataError("too many distinct syllables for the table")
    runs = runs_of({cp: index[r] for cp, r in merged.items()})

    # Words by their first two code units (a word of one unit: its unit and 0), then the longest
    # first, then by their units: the words that can match at a place stand together.
    def order(w):
        units = utf16_units(w)
        return (units[0], units[1] if len(units) > 1 else 0, -len(units), units)
    ordered = sorted(words, key=order)
    word_rows, word_readings = [], []
    for w in ordered:
        word_rows.append(f"{{{u16_literal(w)}, {len(word_readings)}}}")
        word_readings.extend(str(index[r]) for r in words[w])

    run_rows, run_values = [], []
    for first, values in runs:
        run_rows.append(f"{{0x{first:X}, {len(values)}, {len(run_values)}}}")
        run_values.extend(str(v) for v in values)

    return f"""// Generated by scripts/build/make-reading-table.py from resources/texts/reading-words.txt,
// resources/texts/reading-chars.txt and the character database's kMandarin; do not edit.
#include "ReadingTables.h"

namespace morvasti::readings {{

const std::u16string_view kSyllables[] = {{
{wrapped([u16_literal(s) for s in syllables], 10)}}};
const std::size_t kSyllableCount = {len(syllables)};

const CodeRun kRuns[] = {{
{wrapped(run_rows, 4)}}};
const std::size_t kRunCount = {len(run_rows)};
const std::uint16_t kRunReadings[] = {{
{wrapped(run_values, 16)}}};

const FixedWord kWords[] = {{
{wrapped(word_rows, 4) if word_rows else '    {}'}}};
const std::size_t kWordCount = {len(word_rows)};
const std::uint16_t kWordReadings[] = {{
{wrapped(word_readings, 16) if word_readings else '    0'}}};

}} // namespace morvasti::readings
"""


def main(argv):
    if len(argv) != 5:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    output, words_path, chars_path, unihan_path = argv[1:]
    try:
        text = source(read_chars(chars_path), read_words(words_path), read_unihan(unihan_path))
    except DataError as e:
        print(f"make-reading-table.py: {e}", file=sys.stderr)
        return 1
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
