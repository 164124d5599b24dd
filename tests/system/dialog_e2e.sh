#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The real reader under Xvfb and openbox, where a window manager places the windows:
#   dialog_e2e.sh BINARY box      the "找不到" box belongs to the main window (transient for
#                                 it) and its frame is centred on the window's within 2 pixels;
#                                 Enter and Esc close it and the program goes on
#   dialog_e2e.sh BINARY small    on an 800 x 600 screen, lower than the window's definition,
#                                 the window is as high as the screen, its top edge (its caption
#                                 bar) at the screen's, and it is centred across
# With MORVASTI_E2E_SHOTS set to a folder, a screenshot of the screen with the box is left there.
set -u
binary=$1
mode=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11-session.sh"

case $mode in
box) start_x11 1280x900 ;;
small) start_x11 800x600 ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac

start_program "$binary"
set -- $(geometry_of "$(frame_of "$win")")
wx=$1 wy=$2 ww=$3 wh=$4

if [ "$mode" = small ]; then
    [ "$wh" -eq 600 ] || fail "the window (${ww}x$wh) is not as high as the screen"
    [ "$wy" -eq 0 ] || fail "the window's top edge is at y = $wy on an 800 x 600 screen"
    dx=$(( (800 - ww) / 2 - wx ))
    [ "${dx#-}" -le 1 ] || fail "the window at x = $wx is not centred across"
    echo "small screen end to end: ok (window at $wx,$wy, ${ww}x$wh)"
    exit 0
fi

# The verse page is shown. Choose 和解之剂 (row 4 of the list: the client area starts at 4,34
# inside the skin's frame, the list's rows are 25 pixels high from y = 115), type over the name
# that the jump selects in the pane, and choose the category again: "找不到". The program takes
# the click and the key in the order they come, so the key reaches the pane that the click
# gave the focus to.
# Each choice clicks 涌吐之剂 (row 3) and then 和解之剂: two presses on the same row in quick
# succession would be a double click.
xdotool windowactivate --sync "$win" 2>/dev/null || true
click_row() {
    xdotool mousemove --window "$win" 60 236 click 1 mousemove --window "$win" 60 261 click 1
}
click_row
xdotool type --delay 50 x

for key in Return Escape; do
    click_row
    box=$(wait_other_window) || fail "no box after choosing a category whose heading is gone (before $key)"
    wait_managed "$box" || fail "the window manager does not manage the box"
    owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ "$((owner))" = "$((win))" ] || fail "the box is transient for '$owner', not the window $win"
    # Twice the offset of the centres, so that odd sizes are not rounded. Waited for: what the
    # window manager reports of a new window can come late on a busy machine.
    centred() {
        set -- $(geometry_of "$(frame_of "$box")")
        bx=$1 by=$2 bw=$3 bh=$4
        dx=$(( (2 * bx + bw) - (2 * wx + ww) )); dy=$(( (2 * by + bh) - (2 * wy + wh) ))
        [ "${dx#-}" -le 4 ] && [ "${dy#-}" -le 4 ]
    }
    for _ in $(seq 100); do centred && break; sleep 0.1; done
    centred || fail "box frame at $bx,$by ${bw}x$bh is not centred on the window's at $wx,$wy ${ww}x$wh"
    if [ -n "${MORVASTI_E2E_SHOTS:-}" ] && [ "$key" = Return ]; then
        mkdir -p "$MORVASTI_E2E_SHOTS"
        import -window root "$MORVASTI_E2E_SHOTS/not-found-box.png" 2>/dev/null || true
    fi
    # As a user presses it: to the window that has the focus, which must be the box.
    wait_focus "$box" || fail "the box does not have the focus"
    xdotool key "$key"
    other_window_gone || fail "$key did not close the box"
    kill -0 "$app" 2>/dev/null || fail "the program ended with the box"
done
echo "message box end to end: ok (window at $wx,$wy ${ww}x$wh, box at $bx,$by ${bw}x$bh)"
