#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes the screenshots of the context menus under Xvfb and openbox: the verse pane's
# (docs/menu-pane.png), its scroll bar's (docs/menu-scrollbar.png) and the find window's query
# field's (docs/menu-find-field.png), each cut to the window and its open menu on a plain
# background.
#   make-menu-screenshots.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target Morvasti >/dev/null
here=$(pwd)/tests/system
. "$here/x11-session.sh"

start_x11 1280x800
private_runtime_dir
start_program "$build/ui/Morvasti"
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_focus "$win" || fail "the main window does not get the focus"

shot=$x11_dir/screen.png

# The menu of the program that is open: a visible window of its own other than the given ones.
menu_window() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -v -x -e "$win" -e "${find:-none}" | head -n 1)
        [ -n "$id" ] && { wait_painted "$id" && echo "$id"; return; }
        sleep 0.1
    done
    return 1
}

# Right-clicks at X,Y of WINDOW, waits for the menu, writes the window and the menu cut from the
# screen to OUT, and closes the menu.
take() {
    window=$1 x=$2 y=$3 out=$4
    xdotool mousemove --window "$window" "$x" "$y" click 3
    menu=$(menu_window) || fail "no menu opened for $out"
    # shellcheck disable=SC2046
    set -- $(geometry_of "$(frame_of "$window")") $(geometry_of "$menu")
    wx=$1 wy=$2 ww=$3 wh=$4 mx=$5 my=$6 mw=$7 mh=$8
    import -window root "$shot"
    margin=16
    left=$(( (wx < mx ? wx : mx) - margin )); top=$(( (wy < my ? wy : my) - margin ))
    right=$(( (wx + ww > mx + mw ? wx + ww : mx + mw) + margin ))
    bottom=$(( (wy + wh > my + mh ? wy + wh : my + mh) + margin ))
    convert -size "$((right - left))x$((bottom - top))" xc:"#d9d4c7" \
        \( "$shot" -crop "${ww}x${wh}+${wx}+${wy}" +repage \) -geometry "+$((wx - left))+$((wy - top))" -composite \
        \( "$shot" -crop "${mw}x${mh}+${mx}+${my}" +repage \) -geometry "+$((mx - left))+$((my - top))" -composite \
        "$out"
    echo "$out: $((right - left)) x $((bottom - top))"
    xdotool key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -q -x "$menu" || return 0
        sleep 0.1
    done
    fail "the menu of $out did not close"
}

# The verse pane and its scroll bar, at their places in the window's definition (the pane's text
# area from 193,133 to 556,541 of the client area, its scroll bar along the right edge).
set -- $(geometry_of "$win")
ww=$3
take "$win" 300 260 docs/menu-pane.png
take "$win" $((ww - 18)) 300 docs/menu-scrollbar.png

# The find window's query field.
xdotool key ctrl+f
find=$(wait_other_window) || fail "Ctrl+F opened no window"
wait_managed "$find" || fail "the window manager does not manage the find window"
wait_painted "$find" || fail "the find window was never painted"
take "$find" 120 44 docs/menu-find-field.png
