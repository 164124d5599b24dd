#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# The real reader under Xvfb and openbox: it maps centred at its fixed size with its caption,
# the update button hands its address to the desktop's opener as one argument, and Enter on
# the first show closes the program.
#   window_e2e.sh BINARY EXPECTED_UPDATE_ADDRESS
set -u
binary=$1
expected=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT

work=$(mktemp -d)
trap 'stop_x11; rm -rf "$work"' EXIT
opener_stub "$work"
unset XDG_CURRENT_DESKTOP KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID DESKTOP_SESSION

start_x11

# 1. Caption, fixed size, centred; the update button (Tab from the exit button, then space).
"$binary" &
app=$!
win=$(wait_window "$app") || fail "no window appeared"
wait_managed "$win" || fail "the window manager does not manage the window"
wait_painted "$win" || fail "the window was never painted"
name=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$name" = "中医Morvasti$MORVASTI_VERSION_TEXT" ] || fail "caption is '$name'"

hints=$(xprop -id "$win" WM_NORMAL_HINTS)
min=$(echo "$hints" | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p')
max=$(echo "$hints" | sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p')
[ -n "$min" ] && [ "$min" = "$max" ] || fail "window is not fixed in size ($min / $max)"
w=${min%x*}; h=${min#*x}
[ "$w" -ge 566 ] && [ "$h" -ge 598 ] || fail "window smaller than its client area: $min"

# The outermost frame (the window manager's, if it draws one) is centred on the screen.
set -- $(geometry_of "$(frame_of "$win")")
fx=$1 fy=$2 fw=$3 fh=$4
dx=$(( (1280 - fw) / 2 - fx )); dy=$(( (800 - fh) / 2 - fy ))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "frame at $fx,$fy size ${fw}x$fh is not centred"

xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --window "$win" Tab
xdotool key --window "$win" space
for _ in $(seq 200); do [ -f "$work/opened" ] && break; sleep 0.1; done
[ -f "$work/opened" ] || fail "the opener was not started"
[ "$(cat "$work/argc")" = 1 ] || fail "the opener got $(cat "$work/argc") arguments"
[ "$(cat "$work/opened")" = "$expected" ] || fail "the opener got '$(cat "$work/opened")'"
kill -0 "$app" 2>/dev/null || fail "the program ended after the link"
kill "$app"; wait "$app" 2>/dev/null

# 2. Enter at the first show closes the program at once.
"$binary" &
app=$!
win=$(wait_window "$app") || fail "no window appeared the second time"
wait_managed "$win" || fail "the window manager does not manage the window the second time"
wait_painted "$win" || fail "the window was never painted the second time"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --window "$win" Return 2>/dev/null
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then kill "$app"; fail "Enter did not close the program"; fi
wait "$app"; rc=$?
[ "$rc" = 0 ] || fail "the program ended with $rc"
echo "window end to end: ok"
