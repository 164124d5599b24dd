#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
"""Reads the program's accessibility tree over AT-SPI, as a screen reader does.

    read_accessible.py PID KEY [WINDOW]

Prints, for every object of the process PID whose name or description is KEY, one line:
its role, name, description and text (tab-separated). Prints nothing when there is none yet.
With WINDOW, only the top-level window of that name is searched.
"""
import sys

import pyatspi


def objects(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from objects(child, depth + 1)


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, -1)
    except Exception:
        return ""


def main():
    pid, key = int(sys.argv[1]), sys.argv[2]
    window = sys.argv[3] if len(sys.argv) > 3 else None
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        roots = [app]
        if window is not None:
            roots = [w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                     if w is not None and w.name == window]
        for node in (n for root in roots for n in objects(root)):
            try:
                name, description = node.name or "", node.description or ""
            except Exception:
                continue
            if key in (name, description):
                fields = [node.getRoleName(), name, description, text_of(node)]
                print("\t".join(f.replace("\t", " ").replace("\n", " ") for f in fields))


if __name__ == "__main__":
    main()
