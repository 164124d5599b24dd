#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Makes the carried texts in traditional characters (resources/texts/*-traditional.txt) from
the simplified ones: OpenCC's Taiwan-standard conversion (its s2tw: phrases, characters, then
the Taiwan variants) with our dictionary of the medicine's forms (traditional-words.txt) put
first in each step.

    make-traditional.py          writes the two files
    make-traditional.py check    checks them and the dictionary; prints every fault, exits 1

The check: each traditional line has its simplified line's length, character for character;
the files are what the conversion gives now; every dictionary word comes out as its form at
every place it stands; the places where the result departs from plain s2tw all lie inside a
dictionary word; and, for a table of words, plain s2tw really gives the wrong form that the
dictionary mends (so that a change in OpenCC shows here)."""

import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

TEXTS = pathlib.Path(__file__).resolve().parent.parent.parent / "resources" / "texts"
WORDS = TEXTS / "traditional-words.txt"
PAIRS = (("verse.txt", "verse-traditional.txt"),
         ("introduction.txt", "introduction-traditional.txt"))

# Words where the general converter (plain s2tw) is wrong: the word, what s2tw gives, the form
# the medicine writes.
GENERAL_CONVERTER_WRONG = (
    ("生姜", "生薑", "生薑"),        # a control: OpenCC's own phrase is right
    ("姜枣", "姜棗", "薑棗"),
    ("炮姜", "炮姜", "炮薑"),
    ("参术", "參術", "參朮"),
    ("二术", "二術", "二朮"),
    ("枳朴", "枳樸", "枳朴"),
    ("朴实", "樸實", "朴實"),
    ("神曲", "神曲", "神麴"),
    ("夏曲", "夏曲", "夏麴"),
    ("养脏", "養髒", "養臟"),
    ("升阳益胃", "昇陽益胃", "升陽益胃"),
    ("珀麝僵", "珀麝僵", "珀麝殭"),
    ("黑丑", "黑醜", "黑丑"),
    ("来复丹", "來複丹", "來復丹"),
    ("托里", "托里", "托裡"),
    ("干葛", "幹葛", "乾葛"),
    ("若云", "若雲", "若云"),
    ("泄泻", "洩瀉", "泄瀉"),
    ("湿热", "溼熱", "濕熱"),
)


def read_words():
    """Returns {'words': [(simplified, traditional, line)], 'taiwan': [...]} and the faults."""
    sections, faults, current = {"words": [], "taiwan": []}, [], None
    for n, line in enumerate(WORDS.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            if current not in sections:
                faults.append(f"{WORDS.name}:{n}: unknown section {line}")
            continue
        fields = line.split("\t")
        if current not in sections or len(fields) != 3 or not all(fields):
            faults.append(f"{WORDS.name}:{n}: not a word, its form and its evidence in a section")
            continue
        simplified, traditional, _ = fields
        if len(simplified) != len(traditional):
            faults.append(f"{WORDS.name}:{n}: {simplified} and {traditional} differ in length")
        if any(simplified == s for s, _, _ in sections[current]):
            faults.append(f"{WORDS.name}:{n}: {simplified} is already in the section")
        sections[current].append((simplified, traditional, n))
    return sections, faults


class Converter:
    """OpenCC's command-line converter, run over whole texts at once."""

    def __init__(self, words, workdir):
        self.opencc = shutil.which("opencc")
        if not self.opencc:
            sys.exit("make-traditional.py: opencc not found (Debian: apt-get install opencc)")
        self.workdir = pathlib.Path(workdir)
        ours = []
        for section in ("words", "taiwan"):
            path = self.workdir / f"{section}.txt"
            path.write_text("".join(f"{s}\t{t}\n" for s, t, _ in words[section]),
                            encoding="utf-8")
            ours.append({"type": "text", "file": str(path)})

        def ocd2(name):
            return {"type": "ocd2", "file": name + ".ocd2"}

        config = {
            "name": "Morvasti: simplified to traditional (Taiwan standard), the medicine's forms",
            "segmentation": {"type": "mmseg", "dict": {
                "type": "group", "dicts": [ours[0], ocd2("STPhrases")]}},
            "conversion_chain": [
                {"dict": {"type": "group",
                          "dicts": [ours[0], ocd2("STPhrases"), ocd2("STCharacters")]}},
                {"dict": {"type": "group", "dicts": [ours[1], ocd2("TWVariants")]}},
            ],
        }
        self.config = self.workdir / "morvasti-s2tw.json"
        self.config.write_text(json.dumps(config, ensure_ascii=False, indent=1),
                               encoding="utf-8")
        self.count = 0

    def convert(self, text, config=None):
        self.count += 1
        src = self.workdir / f"in{self.count}.txt"
        dst = self.workdir / f"out{self.count}.txt"
        src.write_text(text, encoding="utf-8")
        subprocess.run([self.opencc, "-c", str(config or self.config), "-i", str(src),
                        "-o", str(dst)], check=True)
        return dst.read_text(encoding="utf-8")

    def general(self, text):
        return self.convert(text, "s2tw.json")


def length_faults(name, simplified, traditional):
    s_lines, t_lines = simplified.split("\n"), traditional.split("\n")
    if len(s_lines) != len(t_lines):
        return [f"{name}: {len(t_lines)} lines for the {len(s_lines)} of the simplified text"]
    return [f"{name}:{n}: {len(t)} characters for the {len(s)} of {s!r}"
            for n, (s, t) in enumerate(zip(s_lines, t_lines), 1) if len(s) != len(t)]


def places(text, word):
    start = text.find(word)
    while start >= 0:
        yield start
        start = text.find(word, start + 1)


def line_at(text, i):
    return text.count("\n", 0, i) + 1


def check(words, conv, made):
    faults = []
    all_words = words["words"] + words["taiwan"]
    overrides = 0
    for (simplified_name, name), (simplified, traditional) in zip(PAIRS, made):
        path = TEXTS / name
        if not path.exists():
            faults.append(f"{name}: missing (run scripts/content/make-traditional.py)")
            continue
        kept = path.read_text(encoding="utf-8")
        misaligned = length_faults(name, simplified, kept)
        if misaligned:
            faults += misaligned
            continue
        if kept != traditional:
            diff = [n for n, (a, b) in enumerate(
                zip(kept.split("\n"), traditional.split("\n")), 1) if a != b]
            faults.append(f"{name}: not what the conversion gives now (lines "
                          f"{', '.join(map(str, diff[:10])) or 'count'}): run "
                          "scripts/content/make-traditional.py")
        covered = set()
        for s, t, n in all_words:
            for i in places(simplified, s):
                got = kept[i:i + len(s)]
                if got != t:
                    faults.append(f"{name}:{line_at(simplified, i)}: {s} reads {got}, "
                                  f"not {t}")
                covered.update(range(i, i + len(s)))
        general = conv.general(simplified)
        for i, (a, b) in enumerate(zip(general, kept)):
            if a != b:
                overrides += 1
                if i not in covered:
                    faults.append(f"{name}:{line_at(simplified, i)}: {simplified[i]} reads "
                                  f"{b} where s2tw gives {a}, outside any dictionary word")
    for s, _, n in all_words:
        if not any(s in simplified for simplified, _ in made):
            faults.append(f"{WORDS.name}:{n}: {s} stands in neither text")

    table = [w for w, _, _ in GENERAL_CONVERTER_WRONG]
    general = conv.general("\n".join(table)).split("\n")
    ours = conv.convert("\n".join(table)).split("\n")
    for (word, wrong, right), g, o in zip(GENERAL_CONVERTER_WRONG, general, ours):
        if g != wrong:
            faults.append(f"s2tw gives {g} for {word}, not {wrong} as the table says")
        if o != right:
            faults.append(f"our conversion gives {o} for {word}, not {right}")
    return faults, overrides


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "write"
    if mode not in ("write", "check"):
        sys.exit("usage: make-traditional.py [check]")
    words, faults = read_words()
    with tempfile.TemporaryDirectory(prefix="morvasti-traditional-") as workdir:
        conv = Converter(words, workdir)
        made = []
        for simplified_name, name in PAIRS:
            simplified = (TEXTS / simplified_name).read_text(encoding="utf-8")
            made.append((simplified, conv.convert(simplified)))
        if mode == "write":
            for (simplified_name, name), (simplified, traditional) in zip(PAIRS, made):
                wrong = length_faults(name, simplified, traditional)
                if wrong:
                    sys.exit("a conversion changed a length, nothing written:\n" +
                             "\n".join(wrong))
            for (_, name), (_, traditional) in zip(PAIRS, made):
                (TEXTS / name).write_text(traditional, encoding="utf-8")
            return 0
        more, overrides = check(words, conv, made)
    faults += more
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} faults")
        return 1
    print(f"traditional texts: aligned, as made, {overrides} places where our dictionary "
          f"overrides s2tw, {len(GENERAL_CONVERTER_WRONG)} words where s2tw is wrong")
    return 0


if __name__ == "__main__":
    sys.exit(main())
