#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Reads screenshots of the reader's window (PNG, through ImageMagick's convert) for the Windows
# end-to-end check, which cannot ask the program itself:
#   screen.py band BEFORE AFTER X TOP BOTTOM
#       the rows between TOP and BOTTOM where column X changed: prints "first last colour"
#   screen.py runs IMAGE LEFT TOP RIGHT BOTTOM COLOUR
#       the rows of the box holding pixels of COLOUR (#rrggbb, within a small tolerance):
#       prints "first last left right" of the pixels found, or nothing
#   screen.py differs A B LEFT TOP RIGHT BOTTOM
#       prints how many pixels of the box differ
import subprocess
import sys


def load(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def pixel(image, x, y):
    width, _, rgb = image
    i = 3 * (y * width + x)
    return tuple(rgb[i:i + 3])


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def main(argv):
    what = argv[1]
    if what == "band":
        before, after = load(argv[2]), load(argv[3])
        x, top, bottom = map(int, argv[4:7])
        rows = [y for y in range(top, bottom) if pixel(before, x, y) != pixel(after, x, y)]
        if rows:
            middle = (rows[0] + rows[-1]) // 2
            print(rows[0], rows[-1], "#%02x%02x%02x" % pixel(after, x, middle))
    elif what == "runs":
        image = load(argv[2])
        left, top, right, bottom = map(int, argv[3:7])
        colour = tuple(int(argv[7][i:i + 2], 16) for i in (1, 3, 5))
        xs, ys = [], []
        for y in range(top, bottom):
            for x in range(left, right):
                if near(pixel(image, x, y), colour):
                    xs.append(x)
                    ys.append(y)
        if xs:
            print(min(ys), max(ys), min(xs), max(xs))
    elif what == "differs":
        a, b = load(argv[2]), load(argv[3])
        left, top, right, bottom = map(int, argv[4:8])
        print(sum(pixel(a, x, y) != pixel(b, x, y)
                  for y in range(top, bottom) for x in range(left, right)))
    else:
        sys.exit("unknown request " + what)


if __name__ == "__main__":
    main(sys.argv)
