#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# The skin's frame on the real program under Xvfb and openbox: the platform's frame is gone and
# the window keeps its fixed size, centred, with the caption for the taskbar; the caption bar's
# minimise button minimises it (WM_STATE Iconic), the window manager restores it unchanged,
# dragging the caption bar moves it, and the close button then ends the program at the first
# click.
#   skin_e2e.sh BINARY
set -u
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../system/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT

start_x11
"$binary" &
app=$!
trap 'kill "$app" 2>/dev/null; stop_x11' EXIT
win=$(wait_window "$app") || fail "no window appeared"
wait_managed "$win" || fail "openbox did not manage window $win: $(xprop -id "$win" WM_STATE _NET_FRAME_EXTENTS 2>&1)"
wait_painted "$win" || fail "the window was never painted"

geometry() { # prints "x y width height" of the window
    xwininfo -id "$win" | sed -n \
        -e 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' \
        -e 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' \
        -e 's/.*Width: *\([0-9]*\).*/\1/p' -e 's/.*Height: *\([0-9]*\).*/\1/p' | tr '\n' ' '
}
wm_state() { xprop -id "$win" WM_STATE | sed -n 's/.*window state: *//p'; }
# Each wait allows 20 s: a sanitized build on a loaded machine answers slowly.
wait_state() {
    for _ in $(seq 200); do [ "$(wm_state)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
wait_geometry() { # waits until the geometry is "x y width height "
    for _ in $(seq 200); do [ "$(geometry)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}

# 1. No platform frame: no decorations asked for, none drawn.
motif=$(xprop -id "$win" _MOTIF_WM_HINTS | sed 's/.*= //')
flags=$(echo "$motif" | cut -d, -f1); decorations=$(echo "$motif" | cut -d, -f3 | tr -d ' ')
[ $(( flags & 2 )) -ne 0 ] && [ "$decorations" = 0x0 ] || fail "the window asks for decorations: $motif"
extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //')
[ "$extents" = "0, 0, 0, 0" ] || fail "the window manager draws a frame: $extents"
name=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$name" = "中医Morvasti$MORVASTI_VERSION_TEXT" ] || fail "caption is '$name'"

# 2. The skin's frame round the 566 x 598 client area, fixed in size and centred.
set -- $(geometry); x=$1; y=$2; w=$3; h=$4
b=$(( (w - 566) / 2 )); caption=$(( h - 598 - 2 * b ))
[ $(( w - 566 )) -eq $(( 2 * b )) ] && [ "$b" -ge 0 ] && [ "$caption" -ge 16 ] ||
    fail "window ${w}x$h does not hold a 566x598 client area under a caption bar"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
echo "$hints" | grep -q "minimum size: $w by $h" && echo "$hints" | grep -q "maximum size: $w by $h" ||
    fail "window is not fixed at ${w}x$h"
dx=$(( (1280 - w) / 2 - x )); dy=$(( (800 - h) / 2 - y ))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "window at $x,$y is not centred"
[ "$(wm_state)" = Normal ] || fail "window state is '$(wm_state)'"

# The caption bar's buttons sit at its right end, close outermost; each is as wide as the
# close button's distance to the end suggests (measured from the skin, 40 pixels).
button=40
bar_y=$(( y + b + caption / 2 ))

# 3. Minimise from the caption bar; restore through the window manager.
xdotool mousemove $(( x + w - b - button - button / 2 )) "$bar_y" click 1
wait_state Iconic || fail "the minimise button did not minimise (state '$(wm_state)')"
xdotool windowactivate "$win" 2>/dev/null
wait_state Normal || fail "the window was not restored (state '$(wm_state)')"
wait_geometry "$x $y $w $h " || fail "restored at '$(geometry)', was '$x $y $w $h'"

# 4. Dragging the caption bar moves the window.
# (A second between the steps: the press must have started the move before the pointer goes.)
xdotool mousemove $(( x + 200 )) "$bar_y" mousedown 1
sleep 1
xdotool mousemove $(( x + 260 )) $(( bar_y + 40 ))
sleep 1
xdotool mouseup 1
moved() {
    set -- $(geometry)
    mx=$(( $1 - x - 60 )); my=$(( $2 - y - 40 ))
    [ "${mx#-}" -le 2 ] && [ "${my#-}" -le 2 ]
}
for _ in $(seq 200); do moved && break; sleep 0.1; done
set -- $(geometry)
moved || fail "dragged from $x,$y to $1,$2, expected +60,+40"
x=$1; y=$2; bar_y=$(( y + b + caption / 2 ))

# 5. The first click on the close button after the move ends the program.
xdotool mousemove $(( x + w - b - button / 2 )) "$bar_y" click 1
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the close button did not end the program"
wait "$app"; status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok"
