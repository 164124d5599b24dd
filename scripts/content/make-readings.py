#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""The maker of the carried texts' readings (resources/texts/*-pinyin.txt, reading-words.txt,
reading-chars.txt).

  raw OUTDIR --pinyin-pro DIR   the drafting tools' raw readings of the two texts, in the
                                readings' own line format: OUTDIR/pinyin-pro/*-pinyin.txt (the
                                npm package pinyin-pro, installed in DIR, reading each line as
                                a whole) and OUTDIR/unihan/*-pinyin.txt (each character's first
                                kMandarin reading)
  draft RAWDIR                  the first draft: the readings files from RAWDIR/pinyin-pro
                                (Unihan where it has none) and the character defaults taken
                                from them; the words file is written by hand
  apply                         the readings files made again from the two tables by the rule
                                the program applies (longest fixed word first, else the
                                character's default); run after every change of a table
  chars                         reading-chars.txt made again from the readings files: each
                                character's most frequent reading (on a tie the one already in
                                the table, else Unihan's first)
  polyphones                    every place of every character that has more than one reading
                                in Unihan or in the readings files, in context, with its reading
                                and the word that gave it: the list the review goes through
  compare RAWDIR                how many characters of the readings files differ from each
                                tool's raw readings, and which characters they are

pinyin-pro is a drafting tool only: install it outside the tree (npm install --prefix /tmp/pp
pinyin-pro) and pass that node_modules folder.
"""

import argparse
import collections
import json
import pathlib
import subprocess
import sys

import readings_common as rc

NODE_READER = r"""
const { pinyin } = require(process.argv[1] + "/pinyin-pro");
const lines = require("fs").readFileSync(0, "utf8").split("\n");
const out = lines.map((line) => pinyin(line, { toneType: "symbol", type: "all" })
    .map((x) => [x.origin, x.isZh ? x.pinyin : ""]));
process.stdout.write(JSON.stringify(out));
"""


def pinyin_pro_rows(name, modules):
    lines = rc.text_lines(name)
    done = subprocess.run(["node", "-e", NODE_READER, str(modules)], input="\n".join(lines),
                          capture_output=True, text=True, check=True)
    rows = []
    for line, items in zip(lines, json.loads(done.stdout)):
        han = [c for c in line if rc.is_han(c)]
        got = [r for (origin, r) in items if origin and rc.is_han(origin[0])]
        assert len(got) == len(han), (name, line)
        rows.append(got)
    return rows


def cmd_raw(args):
    mandarin, _ = rc.unihan()
    out = pathlib.Path(args.outdir)
    for sub in ("pinyin-pro", "unihan"):
        (out / sub).mkdir(parents=True, exist_ok=True)
    for text, readings in rc.PAIRS:
        rows = pinyin_pro_rows(text, pathlib.Path(args.pinyin_pro))
        (out / "pinyin-pro" / readings).write_text(
            "".join(" ".join(r or "-" for r in row) + "\n" for row in rows), encoding="utf-8")
        uni = [[mandarin.get(c, ["-"])[0] for c in line if rc.is_han(c)]
               for line in rc.text_lines(text)]
        (out / "unihan" / readings).write_text(
            "".join(" ".join(row) + "\n" for row in uni), encoding="utf-8")


def cmd_draft(args):
    if (rc.TEXTS / rc.PAIRS[0][1]).exists() and not args.force:
        sys.exit("the readings files exist and are reviewed: draft writes over them only with --force")
    mandarin, _ = rc.unihan()
    raw = pathlib.Path(args.rawdir) / "pinyin-pro"
    for text, readings in rc.PAIRS:
        rows = []
        for line, got in zip(rc.text_lines(text),
                             (raw / readings).read_text(encoding="utf-8").split("\n")):
            han = [c for c in line if rc.is_han(c)]
            got = got.split(" ") if got else []
            rows.append([r if r != "-" else mandarin[c][0] for c, r in zip(han, got)])
        rc.write_readings(readings, rows)
    write_chars({}, mandarin)


def counted_readings():
    counts = collections.defaultdict(collections.Counter)
    for text, readings in rc.PAIRS:
        for line, row in zip(rc.text_lines(text), rc.reading_lines(readings)):
            for c, r in zip([c for c in line if rc.is_han(c)], row):
                counts[c][r] += 1
    return counts


def write_chars(previous, mandarin):
    counts = counted_readings()
    order = []
    for text, _ in rc.PAIRS:
        for c in "".join(rc.text_lines(text)):
            if rc.is_han(c) and c not in order:
                order.append(c)
    lines = ["# SPDX-FileCopyrightText: 2026 The Morvasti developers",
             "# SPDX-License-Identifier: CC0-1.0",
             "# The default reading of every Han character of the carried texts, in the order of",
             "# their first place: the reading the character has in the reviewed readings files",
             "# (verse-pinyin.txt, introduction-pinyin.txt), or where it has several there the",
             "# most frequent (or the everyday one, where it is read somewhere there); every",
             "# other place is a word of reading-words.txt. Made by",
             "# scripts/content/make-readings.py chars; see NOTES.md."]
    for c in order:
        best = max(counts[c].values())
        tied = [r for r in counts[c] if counts[c][r] == best]
        everyday = mandarin.get(c, [None])[0]
        pick = (previous.get(c) if previous.get(c) in tied or
                (previous.get(c) == everyday and counts[c][everyday]) else
                next((r for r in mandarin.get(c, []) if r in tied), sorted(tied)[0]))
        lines.append(f"{c}\t{pick}")
    rc.CHARS.write_text("\n".join(lines) + "\n", encoding="utf-8")


def tables():
    words = {w: r for _, w, r in rc.read_table(rc.WORDS)}
    chars = {c: r[0] for _, c, r in rc.read_table(rc.CHARS)}
    return words, chars


def cmd_apply(args):
    words, chars = tables()
    for text, readings in rc.PAIRS:
        rows = [[r or "-" for _, r, _ in rc.apply_rule(line, words, chars)]
                for line in rc.text_lines(text)]
        rc.write_readings(readings, rows)


def cmd_chars(args):
    mandarin, _ = rc.unihan()
    _, chars = tables()
    write_chars(chars, mandarin)


def cmd_polyphones(args):
    mandarin, every = rc.unihan()
    words, chars = tables()
    counts = counted_readings()
    places = collections.defaultdict(list)
    for text, readings in rc.PAIRS:
        for n, line in enumerate(rc.text_lines(text), 1):
            for i, r, w in rc.apply_rule(line, words, chars):
                places[line[i]].append((text, n, line, i, r, w))
    for c in sorted(places, key=lambda c: -len(places[c])):
        known = list(every.get(c, []))
        for r in counts[c]:
            if r not in known:
                known.append(r)
        if len(known) < 2 and not (args.only and c in args.only):
            continue
        if args.only and c not in args.only:
            continue
        print(f"== {c} default {chars.get(c)}; Unihan {'/'.join(every.get(c, []))}; "
              f"here {dict(counts[c])}")
        for text, n, line, i, r, w in places[c]:
            if args.words_only and w == c:
                continue
            ctx = line[max(0, i - 6):i] + "[" + c + "]" + line[i + 1:i + 7]
            print(f"  {text[0]}{n:<5} {r:<7} {w if w != c else '·':<8} {ctx}")


# The drugs' characters whose reading in a drug name is not the everyday one.
DRUG_CHARS = set("参术朴葛柏桔槟曲翘壳阿菟炮没蛸荠薄芎豉萹芫荑粘蜇")
TONE_MARKS = set("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ")


def difference_group(c, mine, theirs):
    """Why the readings files read c otherwise than a tool: the main reasons, grouped."""
    if theirs == "-":
        return "the tool has no reading"
    if c == "散":
        return "散 sǎn: a formula's type, the dosage form"
    if c in DRUG_CHARS:
        return "a drug's reading (参 shēn, 术 zhú, 朴 pò, 柏 bò, 桔 jié, 槟 bīng, ...)"
    if c in "一不":
        return "一 and 不 in their own tone (no tone sandhi written)"
    if not TONE_MARKS & set(theirs) and TONE_MARKS & set(mine):
        return "a full tone where the tool has the neutral tone"
    if not TONE_MARKS & set(mine):
        return "the neutral tone where the tool has a full tone"
    if c == "为":
        return "为 wéi (to be, to make into), not wèi (for)"
    return "other terms, verbs and literary readings (少 shào, 吐 tù, 着 zhuó, 中 zhòng, ...)"


def cmd_compare(args):
    raw = pathlib.Path(args.rawdir)
    for tool in ("pinyin-pro", "unihan"):
        total = differ = 0
        which = collections.Counter()
        groups = collections.Counter()
        for text, readings in rc.PAIRS:
            mine = rc.reading_lines(readings)
            theirs = [l.split(" ") if l else [] for l in
                      (raw / tool / readings).read_text(encoding="utf-8").split("\n")[:-1]]
            for line, a, b in zip(rc.text_lines(text), mine, theirs):
                han = [c for c in line if rc.is_han(c)]
                for c, x, y in zip(han, a, b):
                    total += 1
                    if x != y:
                        differ += 1
                        which[(c, y, x)] += 1
                        groups[difference_group(c, x, y)] += 1
        print(f"{tool}: {differ} of {total} characters differ")
        for g, k in groups.most_common():
            print(f"  {k:5} {g}")
        for (c, y, x), k in which.most_common(args.top):
            print(f"  {c} {y} -> {x}: {k}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    s = sub.add_parser("raw")
    s.add_argument("outdir")
    s.add_argument("--pinyin-pro", required=True, help="the node_modules folder holding it")
    s = sub.add_parser("draft")
    s.add_argument("rawdir")
    s.add_argument("--force", action="store_true", help="write over the reviewed files")
    sub.add_parser("apply")
    sub.add_parser("chars")
    s = sub.add_parser("polyphones")
    s.add_argument("--only", help="only these characters")
    s.add_argument("--words-only", action="store_true", help="only places inside fixed words")
    s = sub.add_parser("compare")
    s.add_argument("rawdir")
    s.add_argument("--top", type=int, default=40)
    args = p.parse_args()
    {"raw": cmd_raw, "draft": cmd_draft, "apply": cmd_apply, "chars": cmd_chars,
     "polyphones": cmd_polyphones, "compare": cmd_compare}[args.cmd](args)


if __name__ == "__main__":
    sys.exit(main())
