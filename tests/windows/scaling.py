#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Compares a screenshot of the reader's window on a scaled screen with one at 100 % (both of the
# whole window, PNG), for the Windows scaling check, which cannot ask the program itself:
#   scaling.py REFERENCE.png CX CY SCALED.png SCALE SCX SCY BANNER.png BANNER@2x.png ICON32.png
# CX,CY and SCX,SCY: where the client area starts in each screenshot. Checks, printing what it
# measured and one line per fault (status 1 when there is one):
#   - the banner (client 0,0, 566 x 72) shows the 2x picture brought to the screen's size, not
#     the 1x one enlarged, and shows all of it: its right and bottom edges as well;
#   - the caption bar's 16-pixel icon (found in the reference) is drawn from the 32-pixel
#     picture, not from a 16-pixel one enlarged;
#   - the category list, the verse pane, the links and the status bar show the same lines of text as at 100 %, each at its
#     place times the scale and as wide as its ink times the scale: no line wrapped, none cut.
import subprocess
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen import load, pixel  # noqa: E402

BANNER = (566, 72)
# Client boxes (left, top, right, bottom) of the list's and the pane's text: inside their frames
# (the focused control's frame is drawn in ink too) and left of their scroll bars.
BOXES = {"category list": (6, 119, 168, 533), "verse pane": (192, 119, 540, 533),
         "links": (4, 549, 380, 577), "status bar": (2, 581, 565, 598)}


def resized(path, width, height):
    data = subprocess.run(["convert", path, "-alpha", "off", "-filter", "Triangle", "-resize",
                           "%dx%d!" % (width, height), "png:-"], check=True,
                          capture_output=True).stdout
    tmp = "%s.%dx%d.png" % (os.environ.get("SCALING_WORK", "/tmp") + "/banner", width, height)
    with open(tmp, "wb") as f:
        f.write(data)
    return load(tmp)


def difference(image, x0, y0, picture, left, top, right, bottom):
    """Mean difference per channel of image (at x0, y0) and picture within picture's box."""
    total, n = 0, 0
    for y in range(top, bottom):
        for x in range(left, right):
            a, b = pixel(image, x0 + x, y0 + y), pixel(picture, x, y)
            total += sum(abs(p - q) for p, q in zip(a, b))
            n += 3
    return total / n


def rgba(path, width, height, small=None):
    """The picture at width x height as RGBA rows (through a small x small copy first, when
    given: a 1x picture enlarged)."""
    steps = ["-resize", "%dx%d!" % (small, small)] if small else []
    data = subprocess.run(["convert", path, "-alpha", "on", "-filter", "Triangle"] + steps +
                          ["-resize", "%dx%d!" % (width, height), "-depth", "8", "rgba:-"],
                          check=True, capture_output=True).stdout
    return [[tuple(data[4 * (y * width + x):4 * (y * width + x) + 4]) for x in range(width)]
            for y in range(height)]


def opaque_difference(image, x0, y0, picture, mask):
    """Mean difference per channel of image (at x0, y0) and picture on mask's opaque pixels."""
    total, n = 0, 0
    for y, row in enumerate(mask):
        for x, m in enumerate(row):
            if m[3] < 255:
                continue
            a = pixel(image, x0 + x, y0 + y)
            total += sum(abs(p - q) for p, q in zip(a, picture[y][x][:3]))
            n += 3
    return total / n if n else 255.0


def find_icon(image, icon, right, bottom):
    """Where the 16-pixel icon is drawn in the box 0,0 to right,bottom of image, and how far."""
    best = None
    for y in range(0, bottom - 16):
        for x in range(0, right - 16):
            d = opaque_difference(image, x, y, icon, icon)
            if best is None or d < best[0]:
                best = (d, x, y)
    return best


def ink(p):
    return 0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2] < 150


def lines(image, x0, y0, box, scale, min_height):
    """The text lines of a client box: (top, bottom, left, right) in client pixels; a line that
    the box's top or bottom cuts through is left out."""
    left, top, right, bottom = (round(v * scale) for v in box)
    rows = []
    for y in range(top, bottom):
        xs = [x for x in range(left, right) if ink(pixel(image, x0 + x, y0 + y))]
        rows.append((y, min(xs), max(xs)) if xs else None)
    # A line's rows, with the gaps inside it (between the strokes of 三, say) of up to 3 pixels
    # at 100 %.
    gap = round(3 * scale)
    found, run, blank = [], [], 0
    for r in rows + [None] * (gap + 1):
        if r:
            run.append(r)
            blank = 0
            continue
        blank += 1
        if blank <= gap and run:
            continue
        if len(run) >= min_height and run[0][0] > top and run[-1][0] < bottom - 1:
            found.append((run[0][0], run[-1][0], min(c[1] for c in run), max(c[2] for c in run)))
        run = []
    return found


def main(argv):
    ref, cx, cy = load(argv[1]), int(argv[2]), int(argv[3])
    shot, scale, sx, sy = load(argv[4]), float(argv[5]), int(argv[6]), int(argv[7])
    faults = []

    w, h = round(BANNER[0] * scale), round(BANNER[1] * scale)
    small, large = resized(argv[8], w, h), resized(argv[9], w, h)
    d_large = difference(shot, sx, sy, large, 0, 0, w, h)
    d_small = difference(shot, sx, sy, small, 0, 0, w, h)
    edge = round(16 * scale)
    right_edge = difference(shot, sx, sy, large, w - edge, 0, w, h)
    bottom_edge = difference(shot, sx, sy, large, 0, h - edge // 2, w, h)
    print("banner %dx%d: mean difference %.2f from the 2x picture, %.2f from the 1x one; "
          "right edge %.2f, bottom edge %.2f" % (w, h, d_large, d_small, right_edge, bottom_edge))
    if not d_large < d_small:
        faults.append("the banner is nearer the 1x picture (%.2f) than the 2x one (%.2f)"
                      % (d_small, d_large))
    limit = 2.0 if scale == int(scale) else 8.0
    for what, d in (("banner", d_large), ("its right edge", right_edge), ("its bottom edge", bottom_edge)):
        if d > limit:
            faults.append("%s differs from the 2x picture by %.2f (at most %.1f)" % (what, d, limit))

    # The caption bar's icon: at 100 % the 32-pixel picture drawn at 16 pixels, at its left end.
    icon16 = rgba(argv[10], 16, 16)
    found, ix, iy = find_icon(ref, icon16, 64, cy)
    size = round(16 * scale)
    large, small = rgba(argv[10], size, size), rgba(argv[10], size, size, 16)
    # Where a half pixel falls is the painter's choice: each picture at its best place nearby.
    near = [(round(ix * scale) + dx, round(iy * scale) + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    d_large = min(opaque_difference(shot, x, y, large, large) for x, y in near)
    d_small = min(opaque_difference(shot, x, y, small, large) for x, y in near)
    print("caption icon at %d,%d (%.2f from the picture at 100 %%): %.2f from the 32-pixel picture, "
          "%.2f from a 16-pixel one" % (ix, iy, found, d_large, d_small))
    if found > 8:
        faults.append("no caption icon at 100 %% (nearest at %d,%d, %.2f)" % (ix, iy, found))
    elif not d_large < d_small:
        faults.append("the caption icon is nearer a 16-pixel picture (%.2f) than the 32-pixel one (%.2f)"
                      % (d_small, d_large))

    for name, box in BOXES.items():
        want = lines(ref, cx, cy, box, 1, 4)
        got = lines(shot, sx, sy, box, scale, round(4 * scale))
        print("%s: %d lines at 100 %%, %d at %g %%" % (name, len(want), len(got), scale * 100))
        if len(want) != len(got) or not want:
            faults.append("%s: %d lines at 100 %%, %d scaled" % (name, len(want), len(got)))
            continue
        for i, (a, b) in enumerate(zip(want, got)):
            tol = 2 + scale
            place = abs(b[0] - a[0] * scale) <= tol + 0.5 * i
            # Latin text is hinted at each size: its width may differ by a little more.
            width = abs((b[3] - b[2]) - (a[3] - a[2]) * scale) <= 2 * tol + 0.02 * (a[3] - a[2]) * scale
            start = abs(b[2] - a[2] * scale) <= tol
            if not (place and width and start):
                faults.append("%s line %d: at rows %d-%d columns %d-%d; at 100 %% rows %d-%d columns "
                              "%d-%d, times %g" % ((name, i + 1) + b[:2] + b[2:] + a[:2] + a[2:] + (scale,)))
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
