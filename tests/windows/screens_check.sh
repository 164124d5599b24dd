#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The deployed Windows program under Wine on the screens of readers' laptops and desktops, on
# Xvfb with openbox: 1920 x 1080 at 150, 175 and 200 % and 1280 x 1024 at 150 % (Wine's
# LogPixels at 144, 168 and 192, in a copy of the build's Wine prefix). At each the window is
# inside the screen, at its 96 DPI size times the scale wherever that fits (within a pixel) and
# as high as the screen where it does not. On 1920 x 1080 at 150 %, 背诵 (Ctrl+R) opens right of
# the main window's left edge, against the screen's right edge, and then 查找 (Ctrl+F from the
# main window) beside it, left of it and not at the screen's left edge. A screenshot of each.
#   screens_check.sh MORVASTI.EXE BASE_WINEPREFIX SCREENSHOT_DIR
# with MORVASTI_WINE64 and the build's facts set (ctest sets them).
set -u
exe=$1 base=$2 shots=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../system/x11-session.sh"
need_facts MORVASTI_VERSION_TEXT
version=$MORVASTI_VERSION_TEXT
caption_pattern="Morvasti$(printf '%s' "$version" | sed 's/\./\\./g')\$"
command -v import >/dev/null 2>&1 || { echo "skipped: ImageMagick is not installed"; exit 77; }
mkdir -p "$shots"

. "$here/wine-prefix.sh"
private_wine_prefix "$base"

# The first visible window whose name matches, waited for up to 60 s.
window_named() {
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# Whether two "x y width height" rectangles overlap.
overlap() { # X1 Y1 W1 H1 X2 Y2 W2 H2
    [ "$1" -lt $(( $5 + $7 )) ] && [ "$5" -lt $(( $1 + $3 )) ] &&
        [ "$2" -lt $(( $6 + $8 )) ] && [ "$6" -lt $(( $2 + $4 )) ]
}
start() { # DPI: the program at DPI; sets win and geometry
    w reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
        fail "LogPixels could not be set"
    w "$exe" >"$work/program.log" 2>&1 &
    app=$!
    win=$(window_named "$caption_pattern") || { head -n 20 "$work/program.log"; fail "no window at $1 DPI"; }
    wait_managed "$win" || fail "the window manager does not manage the window"
    wait_painted "$win" || fail "the window was never painted"
    # The window's size is fixed again once it knows its screen: read it once it holds still.
    last=""
    for _ in $(seq 50); do
        geometry=$(geometry_of "$win")
        [ "$geometry" = "$last" ] && break
        last=$geometry
        sleep 0.2
    done
}
stop() {
    w --kill
    wait "$app" 2>/dev/null
    stop_x11
}

# The reference: the window at 96 DPI on a screen that holds it.
start_x11 1280x1024
start 96
set -- $geometry
w0=$3 h0=$4
stop
echo "96 DPI: window ${w0}x$h0"

faults=0
for case in "1920 1080 144 1.5" "1920 1080 168 1.75" "1920 1080 192 2" "1280 1024 144 1.5"; do
    set -- $case
    sw=$1 sh=$2 dpi=$3 scale=$4
    start_x11 "${sw}x$sh"
    start "$dpi"
    set -- $geometry
    x=$1 y=$2 ww=$3 wh=$4
    want_w=$(python3 -c "print(min(round($w0 * $scale), $sw))")
    want_h=$(python3 -c "print(min(round($h0 * $scale), $sh))")
    what="${sw}x$sh at $dpi DPI: window at $x,$y ${ww}x$wh"
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $(( x + ww )) -gt "$sw" ] || [ $(( y + wh )) -gt "$sh" ]; then
        echo "FAULT $what: not inside the screen"
        faults=$(( faults + 1 ))
    elif [ $(( ww - want_w )) -lt -1 ] || [ $(( ww - want_w )) -gt 1 ] ||
         [ $(( wh - want_h )) -lt -1 ] || [ $(( wh - want_h )) -gt 1 ]; then
        echo "FAULT $what, expected ${want_w}x$want_h"
        faults=$(( faults + 1 ))
    else
        echo "$what (${want_w}x$want_h expected)"
    fi
    name="screen-${sw}x$sh-$dpi"
    if [ "$sw" = 1920 ] && [ "$dpi" = 144 ]; then
        press_key "$win" ctrl+r || fail "the main window did not take the focus for Ctrl+R"
        recite=$(window_named '^背诵$') || fail "no 背诵 window"
        wait_painted "$recite" || fail "背诵 was never painted"
        press_key "$win" ctrl+f || fail "the main window did not take the focus for Ctrl+F"
        find=$(window_named '^查找$') || fail "no 查找 window"
        wait_painted "$find" || fail "查找 was never painted"
        r=$(geometry_of "$recite") f=$(geometry_of "$find")
        echo "  背诵 at $r, then 查找 at $f"
        set -- $r
        if [ "$1" -le "$x" ] || [ $(( $1 + $3 )) -lt $(( sw - 1 )) ]; then
            echo "FAULT: 背诵 is not against the screen's right edge, right of the main window's left edge"
            faults=$(( faults + 1 ))
        fi
        # No room for 查找 on the right as well: beside 背诵, towards the main window, and not at
        # the screen's left edge.
        set -- $f $r
        if [ "$1" -le 0 ] || [ $(( $1 + $3 )) -gt "$5" ] || [ $(( $5 - $1 - $3 )) -gt 20 ]; then
            echo "FAULT: 查找 does not stand beside 背诵, left of it"
            faults=$(( faults + 1 ))
        fi
        if overlap $r $f; then
            echo "FAULT: 背诵 and 查找 on top of each other"
            faults=$(( faults + 1 ))
        fi
        name="$name-tools"
    fi
    import -window root "$shots/$name.png"
    echo "  screenshot: $shots/$name.png"
    stop
done
[ "$faults" = 0 ] || fail "the windows do not fit the screens (above)"
echo "Windows on 1920x1080 and 1280x1024 at 150 to 200 %: ok"
