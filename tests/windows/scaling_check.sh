#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The deployed Windows program at 150 % and 200 % under Wine, on Xvfb with openbox: Wine's DPI
# (LogPixels in HKCU\Control Panel\Desktop) is set to 144 and 192 in a copy of the build's Wine
# prefix, after a first run at 96 for the reference. At each scale the window is the 100 %
# window times the scale (within a pixel) with the same caption; from the screenshots
# (scaling.py): the banner is the 2x picture, whole; the caption's icon is drawn from the
# 32-pixel picture; the category list, the verse pane, the links and the status bar show the
# lines of 100 %, each in its place times the scale and as wide, none wrapped or cut; Enter ends
# the program with 0.
#   scaling_check.sh MORVASTI.EXE BASE_WINEPREFIX BANNER.png BANNER@2x.png ICON32.png SCREENSHOT_AT_200
# with MORVASTI_WINE64 and the build's facts set (ctest sets them).
set -u
exe=$1 base=$2 banner=$3 banner2=$4 icon=$5 screenshot=$6
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../system/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT
version=$MORVASTI_VERSION_TEXT
# The caption, and a pattern for xdotool that finds the window by it.
caption_text="中医Morvasti$version"
caption_pattern="Morvasti$(printf '%s' "$version" | sed 's/\./\\./g')\$"
command -v import >/dev/null 2>&1 && command -v convert >/dev/null 2>&1 && command -v compare >/dev/null 2>&1 ||
    { echo "skipped: ImageMagick is not installed"; exit 77; }

. "$here/wine-prefix.sh"
private_wine_prefix "$base"
export SCALING_WORK="$work"

# At 200 % the window is about 1150 x 1270.
start_x11 1600x1400

# A failure of the run at $dpi; says so when the program has ended by itself, with its output.
run_fail() {
    if ! kill -0 "$app" 2>/dev/null; then
        head -n 20 "$work/program.log"
        set -- "$1 (the program had ended by itself)"
    fi
    fail "$1 at $dpi DPI"
}

# Runs the program at DPI; sets geometry (x y width height of the window) and writes
# $work/DPI.png, a screenshot of the window once two in a row are the same.
run_at() {
    dpi=$1
    # A key left down would be repeated to the new window (Enter ends the program).
    held=$(held_keys) || fail "the keyboard's state could not be read"
    [ -z "$held" ] || fail "keys held down before the run at $dpi DPI (keycodes $held)"
    w reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null ||
        fail "LogPixels could not be set"
    w "$exe" >"$work/program.log" 2>&1 &
    app=$!
    win=""
    for _ in $(seq 900); do
        win=$(xdotool search --onlyvisible --name "$caption_pattern" 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        kill -0 "$app" 2>/dev/null || run_fail "the program ended at start-up"
        sleep 0.1
    done
    [ -n "$win" ] || run_fail "no window appeared"
    wait_managed "$win" || run_fail "the window manager does not manage the window"
    wait_painted "$win" || run_fail "the window was never painted"
    name=$(xprop -id "$win" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [ "$name" = "$caption_text" ] || run_fail "the caption is '$name'"
    stable=""
    for _ in $(seq 150); do
        window_shot "$win" "$work/now.png" || run_fail "the window went away"
        [ -f "$work/last.png" ] && [ "$(compare -metric AE "$work/now.png" "$work/last.png" null: 2>&1)" = 0 ] &&
            { stable=1; break; }
        mv "$work/now.png" "$work/last.png"
        sleep 0.2
    done
    [ -n "$stable" ] || run_fail "the window never stopped changing"
    mv "$work/now.png" "$work/$dpi.png"
    rm -f "$work/last.png"
    geometry=$(geometry_of "$win")
    press_key "$win" Return || run_fail "the window did not take the keyboard focus for Enter"
    for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$app" 2>/dev/null && fail "Enter did not end the program at $dpi DPI"
    wait "$app"; rc=$?
    [ "$rc" = 0 ] || fail "the program ended with $rc at $dpi DPI"
    # The next run must not find this window.
    for _ in $(seq 100); do
        [ -z "$(xdotool search --name "$caption_pattern" 2>/dev/null)" ] && return 0
        sleep 0.1
    done
    fail "the window stayed after the program ended at $dpi DPI"
}

run_at 96
set -- $geometry
w0=$3 h0=$4
b=$(( (w0 - 566) / 2 )); caption=$(( h0 - 598 - 2 * b ))
[ $(( w0 - 566 )) -eq $(( 2 * b )) ] && [ "$caption" -ge 16 ] || fail "window ${w0}x$h0 at 96 DPI"
echo "96 DPI: window ${w0}x$h0, client area 566x598 at $b,$(( b + caption ))"

faults=0
for case in "144 1.5" "192 2"; do
    set -- $case
    dpi=$1 scale=$2
    run_at "$dpi"
    set -- $geometry
    want_w=$(python3 -c "print(round($w0 * $scale))") want_h=$(python3 -c "print(round($h0 * $scale))")
    if [ $(( $3 - want_w )) -lt -1 ] || [ $(( $3 - want_w )) -gt 1 ] ||
       [ $(( $4 - want_h )) -lt -1 ] || [ $(( $4 - want_h )) -gt 1 ]; then
        echo "FAULT at $dpi DPI: window $3x$4, expected ${want_w}x$want_h"
        faults=$(( faults + 1 ))
        continue
    fi
    sx=$(python3 -c "print(round($b * $scale))") sy=$(python3 -c "print(round(($b + $caption) * $scale))")
    echo "$dpi DPI: window $3x$4 (${want_w}x$want_h expected), client area at $sx,$sy"
    python3 "$here/scaling.py" "$work/96.png" "$b" $(( b + caption )) "$work/$dpi.png" "$scale" "$sx" "$sy" \
        "$banner" "$banner2" "$icon" || faults=$(( faults + 1 ))
done
cp "$work/192.png" "$screenshot"
[ "$faults" = 0 ] || fail "the window is not scaled as it should be (above)"
echo "Windows scaling at 150 % and 200 %: ok"
