#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The deployed Windows program under Wine, on Xvfb with openbox: it maps with its caption and
# the skin's frame round a 566 x 598 client area; the verse pane opens with the first heading as
# its first line, and a click on a category scrolls it so that the category's heading is its
# first line, with the name highlighted (read from screenshots, as nothing inside the program is
# asked); the update button hands its address to the system's opener (Wine passes web addresses
# on to xdg-open, whose stand-in on PATH records its arguments); Enter at the first show ends the
# program with status 0.
#   window_e2e.sh MORVASTI.EXE WINE_RUN EXPECTED_UPDATE_ADDRESS SCREENSHOT
set -u
exe=$1 wine_run=$2 expected=$3 screenshot=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../system/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT
command -v import >/dev/null 2>&1 && command -v convert >/dev/null 2>&1 ||
    { echo "skipped: ImageMagick is not installed"; exit 77; }

work=$(mktemp -d)
trap '"$wine_run" --kill; stop_x11; rm -rf "$work"' EXIT
opener_stub "$work"
# The deployed folder must run by itself: nothing from the build on Wine's PATH.
export MORVASTI_WINEPATH=

screen() { python3 "$here/screen.py" "$@"; }
shot() { import -window "$win" "$work/$1.png" || fail "no screenshot of the window"; }
caption_text="中医Morvasti$MORVASTI_VERSION_TEXT"

# Starts the program and waits (up to 90 s: the first start in a new Wine prefix is slow) for
# its window; sets app and win.
start_program() {
    "$wine_run" "$exe" >"$work/program.log" 2>&1 &
    app=$!
    win=""
    for _ in $(seq 900); do
        win=$(xdotool search --onlyvisible --name 'Morvasti1\.0\.20130402' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; fail "the program ended at start-up"; }
        sleep 0.1
    done
    [ -n "$win" ] || fail "no window appeared"
    wait_managed "$win" || fail "the window manager does not manage the window"
    wait_painted "$win" || fail "the window was never painted"
}

# Runs the check CHECK (a function that returns non-zero with the reason in $why) until it
# passes, for up to 30 s: what a click changes is drawn a little later, much later under load.
why=""
until_passes() {
    for _ in $(seq 150); do
        "$1" && return 0
        sleep 0.2
    done
    fail "$why"
}

start_x11

# 1. Caption, the skin's frame round the client area, fixed size.
start_program
name=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$name" = "$caption_text" ] || fail "caption is '$name'"
info=$(xwininfo -id "$win")
wx=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p')
wy=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p')
w=$(echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p')
h=$(echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p')
b=$(( (w - 566) / 2 )); caption=$(( h - 598 - 2 * b ))
[ $(( w - 566 )) -eq $(( 2 * b )) ] && [ "$b" -ge 0 ] && [ "$caption" -ge 16 ] ||
    fail "window ${w}x$h does not hold a 566x598 client area under a caption bar"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
echo "$hints" | grep -q "minimum size: $w by $h" && echo "$hints" | grep -q "maximum size: $w by $h" ||
    fail "window is not fixed at ${w}x$h: $hints"
echo "window ${w}x$h: border $b, caption bar $caption, client area 566x598"

# Client coordinates of the window's definition, in window coordinates.
cx=$b; cy=$(( b + caption ))
# The category list and the verse pane: the page control at 0,72 (566 x 473) with its tabs
# above the sheet; the list at 2,15 in the first group box, the pane at 2,15 in the second
# (185,0). The tab row's height is the skin's, so the boxes allow for it.
list_x=$(( cx + 150 )); list_top=$(( cy + 72 + 15 )); list_bottom=$(( cy + 72 + 473 ))
pane_left=$(( cx + 185 + 2 )); pane_right=$(( cx + 185 + 2 + 369 ))
xdotool windowactivate --sync "$win" 2>/dev/null || true
click() { # x y in window coordinates
    xdotool mousemove $(( wx + $1 )) $(( wy + $2 )) click 1
}

# 2. A click on the first category, then on the tenth (祛风之剂).
shot before
click $(( cx + 60 )) $(( cy + 127 ))
first_selected() {
    shot first
    set -- $(screen band "$work/before.png" "$work/first.png" "$list_x" "$list_top" "$list_bottom")
    why="the click on the first category selected nothing"
    [ $# -eq 3 ] || return 1
    band_top=$1; pitch=$(( $2 - $1 + 1 )); selected=$3
}
until_passes first_selected
[ "$pitch" -ge 15 ] && [ "$pitch" -le 48 ] || fail "the selected row is $pitch pixels high"
echo "category rows: first at $band_top, $pitch pixels each, selection $selected"

# The verse pane opened with the first category's heading as its first line: the click on that
# category, which puts the heading on top and highlights its name (drawn in the same frame),
# moved nothing below it. Inside the pane's focus frame, less its scroll bar, under that line.
first_highlighted() {
    shot first
    set -- $(screen runs "$work/first.png" "$pane_left" "$list_top" "$pane_right" "$list_bottom" "$selected")
    why="the verse pane has neither focus frame nor highlight after the click on the first category"
    [ $# -eq 4 ] || return 1
    frame_top=$1 frame_bottom=$2 frame_left=$3 frame_right=$4
    set -- $(screen runs "$work/first.png" $(( frame_left + 3 )) $(( frame_top + 3 )) $(( frame_right - 2 )) $(( frame_bottom - 2 )) "$selected")
    why="nothing is highlighted in the verse pane after the click on the first category"
    [ $# -eq 4 ] || return 1
    below=$(( $2 + 3 ))
}
until_passes first_highlighted
moved=$(screen differs "$work/before.png" "$work/first.png" $(( frame_left + 3 )) "$below" $(( frame_right - 24 )) $(( frame_bottom - 3 )))
[ "$moved" -le 40 ] || fail "the verse pane did not open at its first heading: $moved pixels under the heading's line (from row $below) changed when the first category put it on top"
echo "verse pane at the start: the first heading on top ($moved pixels changed below it)"

click $(( cx + 60 )) $(( band_top + 9 * pitch + pitch / 2 ))
# (From the first row down: the tab row above has the accent colour too.)
rows_top=$(( band_top - 4 ))
tenth_shown() {
    shot tenth
    set -- $(screen runs "$work/tenth.png" $(( list_x - 4 )) "$rows_top" $(( list_x + 4 )) "$list_bottom" "$selected")
    why="no category is selected after the click on the tenth"
    [ $# -eq 4 ] || return 1
    why="the selection is at $1, not on the tenth row ($(( band_top + 9 * pitch )))"
    [ "$1" -ge $(( band_top + 9 * pitch - 2 )) ] && [ "$1" -le $(( band_top + 9 * pitch + 2 )) ] || return 1
    changed=$(screen differs "$work/first.png" "$work/tenth.png" "$pane_left" "$list_top" "$pane_right" "$list_bottom")
    why="the verse pane did not move ($changed pixels changed)"
    [ "$changed" -gt 2000 ] || return 1
    # The highlighted name: in the pane's first line, four characters wide, after the heading's
    # ">>>>>>十、". The focused pane wears a frame of the same colour: the highlight is looked
    # for inside it.
    set -- $(screen runs "$work/tenth.png" "$pane_left" "$rows_top" "$pane_right" "$list_bottom" "$selected")
    why="the verse pane has neither focus frame nor highlight"
    [ $# -eq 4 ] || return 1
    set -- $(screen runs "$work/tenth.png" $(( $3 + 3 )) $(( $1 + 3 )) $(( $4 - 2 )) $(( $2 - 2 )) "$selected")
    why="nothing is highlighted in the verse pane"
    [ $# -eq 4 ] || return 1
    hl_top=$1 hl_bottom=$2 hl_left=$3 hl_right=$4
    why="the highlighted name is not in the first line (rows $hl_top-$hl_bottom)"
    [ "$hl_top" -le $(( band_top + pitch )) ] || return 1
    why="more than one line is highlighted (rows $hl_top-$hl_bottom)"
    [ $(( hl_bottom - hl_top )) -le "$pitch" ] || return 1
    width=$(( hl_right - hl_left + 1 ))
    why="the highlight is $width pixels wide, not four characters"
    [ "$width" -ge 48 ] && [ "$width" -le 96 ] || return 1
    why="the highlight starts at the pane's edge, not after the heading's numeral"
    [ "$hl_left" -ge $(( pane_left + 40 )) ] || return 1
}
until_passes tenth_shown
echo "highlight in the verse pane: rows $hl_top-$hl_bottom, columns $hl_left-$hl_right"
cp "$work/tenth.png" "$screenshot"

# 3. The update button (软件更新, at 391,548, 75 x 25) hands its address to the opener.
click $(( cx + 391 + 37 )) $(( cy + 548 + 12 ))
for _ in $(seq 300); do [ -f "$work/opened" ] && break; sleep 0.1; done
[ -f "$work/opened" ] || fail "the opener was not started"
[ "$(cat "$work/argc")" = 1 ] || fail "the opener got $(cat "$work/argc") arguments"
[ "$(cat "$work/opened")" = "$expected" ] || fail "the opener got '$(cat "$work/opened")'"
kill -0 "$app" 2>/dev/null || fail "the program ended after the update button"
"$wine_run" --kill
wait "$app" 2>/dev/null

# 4. Enter at the first show ends the program with status 0.
start_program
press_key "$win" Return || fail "the window did not take the keyboard focus for Enter"
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Enter did not end the program"
wait "$app"; rc=$?
[ "$rc" = 0 ] || fail "the program ended with $rc"
echo "Windows window end to end: ok"
