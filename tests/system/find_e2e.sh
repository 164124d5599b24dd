#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The real reader under Xvfb and openbox, used as a reader uses it: Ctrl+F opens the find
# window 查找, transient for the main window and with the keyboard focus; the query 黄芪 is
# typed and Enter goes to its first hit, which the pane shows marked although the find window
# has the focus; Esc closes the find window and the main window has the focus again; Ctrl+C
# there copies the pane's selection, which another program reads from the clipboard: the query.
#   find_e2e.sh BINARY READ_CLIPBOARD [WIDTHxHEIGHT]
# With MORVASTI_E2E_SHOTS set to a folder, a screenshot of the screen with the find window
# open is left there (find-window.png).
set -u
binary=$1
read_clipboard=$2
screen=${3:-1280x800}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11-session.sh"
need_facts MORVASTI_FIND_MARK_COLOUR

start_x11 "$screen"
private_runtime_dir
bind_keys "黄芪"
start_program "$binary"
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_focus "$win" || fail "the main window does not get the focus"

# 1. Ctrl+F: the find window, owned by the main window, with the focus.
xdotool key ctrl+f
find=$(wait_other_window) || fail "Ctrl+F opened no window"
wait_managed "$find" || fail "the window manager does not manage the find window"
owner=$(xprop -id "$find" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ "$((owner))" = "$((win))" ] || fail "the find window is transient for '$owner', not the window $win"
title=$(xprop -id "$find" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$title" = "查找" ] || fail "the find window is titled '$title'"
wait_focus "$find" || fail "the find window does not have the focus"

# 2. The query, typed, and Enter: the first hit is selected and marked in the pane. The program
# takes the keys in the order they were typed, so Enter comes after the whole query; what is
# waited for is the mark itself, on the screen.
xdotool type --delay 120 "黄芪"
xdotool key Return
set -- $(geometry_of "$win")
wx=$1 wy=$2 ww=$3 wh=$4
shot=$x11_dir/screen.png
# The current hit's mark, drawn in the pane while the find window has the focus.
marked=$(wait_colour "$shot" "$MORVASTI_FIND_MARK_COLOUR" 50 100 "$wx" "$wy" "$ww" "$wh") ||
    fail "the pane shows no marked hit ($marked pixels of its colour)"
if [ -n "${MORVASTI_E2E_SHOTS:-}" ]; then
    mkdir -p "$MORVASTI_E2E_SHOTS"
    cp "$shot" "$MORVASTI_E2E_SHOTS/find-window.png"
    set -- $(geometry_of "$find")
    echo "main window $wx $wy $ww $wh; find window $1 $2 $3 $4" > "$MORVASTI_E2E_SHOTS/find-window.txt"
fi

# 3. Esc: the find window goes, the main window has the focus, and its pane's selection is the
# query.
xdotool key Escape
other_window_gone || fail "Esc did not close the find window"
wait_focus "$win" || fail "after Esc the main window does not have the focus"
xdotool key ctrl+c
# Until the clipboard holds what the pane copied (it holds nothing of the program's before).
copied=""
for _ in $(seq 100); do
    copied=$("$read_clipboard" 2>/dev/null) && [ "$copied" = "黄芪" ] && break
    sleep 0.1
done
[ "$copied" = "黄芪" ] || fail "the pane's selection is '$copied', not the query"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "find end to end: ok (main window at $wx,$wy ${ww}x$wh, $marked marked pixels, selection '$copied')"
