#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes docs/composition.png and docs/composition@2x.png: the reader under Xvfb and openbox at
# 100 and 200 %, used from the keyboard only: the caret put on 十全大补汤's line through 查找,
# Ctrl+D opens 组成 beside the main window, Enter on 黄芪 marks its places in the verse pane,
# and 类方比较… compares it with 八珍汤, typed as its initials (bzt, which 白术汤 shares: Down
# goes on to it). The picture is cut to the three windows on a plain background. The screen is
# 2560 x 1600 at 100 % and 3840 x 2160 at 200 %, a screen that such a scale is set for, so that
# the tool windows find room beside the main window.
#   make-composition-screenshots.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:-build}
cmake --build "$build" --target Morvasti >/dev/null
here=$root/tests/system
. "$here/x11-session.sh"

line=十全大补补方雄
# The mark of a drug's places, as CompositionWindow.cpp draws it.
mark='#c6e2f5'

# Waits until two screenshots a moment apart are the same: the windows have settled.
settled() {
    last=
    for _ in $(seq 100); do
        now=$(import -window root png:- 2>/dev/null | md5sum)
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.2
    done
    return 1
}

for scale in 1 2; do
    screen=2560x1600
    [ "$scale" = 2 ] && screen=3840x2160
    start_x11 "$screen"
    private_runtime_dir
    bind_keys "$line"
    QT_SCALE_FACTOR=$scale start_program "$build/ui/Morvasti"
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    wait_focus "$win" || fail "the main window does not get the focus"

    xdotool key ctrl+f
    find=$(wait_other_window) || fail "Ctrl+F opened no window"
    wait_focus "$find" || fail "the find window does not have the focus"
    xdotool type --delay 120 "$line"
    xdotool key Return Escape
    other_window_gone || fail "Esc did not close the find window"
    wait_focus "$win" || fail "the main window does not have the focus again"

    xdotool key ctrl+d
    compose=$(wait_other_window) || fail "Ctrl+D opened no window"
    wait_focus "$compose" || fail "组成 does not have the focus"
    # 黄芪 is the ninth drug: 四物's four, 四君's four, then 黄芪 and 肉桂.
    for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done
    xdotool key Return
    set -- $(geometry_of "$win")
    wait_colour "$x11_dir/screen.png" "$mark" 50 100 "$1" "$2" "$3" "$4" >/dev/null ||
        fail "the verse pane shows no place of 黄芪 marked"

    xdotool key Tab space
    for _ in $(seq 200); do
        compare=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -v -e "^$win\$" -e "^$compose\$" | head -n 1)
        [ -n "$compare" ] && break
        sleep 0.1
    done
    [ -n "$compare" ] || fail "类方比较… opened no window"
    wait_focus "$compare" || fail "类方比较 does not have the focus"
    xdotool type --delay 120 bzt
    xdotool key Down
    settled || fail "the screen does not settle"

    shot=$x11_dir/composition.png
    import -window root "$shot"
    margin=$((16 * scale))
    left=100000 top=100000 right=0 bottom=0
    for w in "$win" "$compose" "$compare"; do
        set -- $(geometry_of "$(frame_of "$w")")
        [ "$1" -lt "$left" ] && left=$1
        [ "$2" -lt "$top" ] && top=$2
        [ $(($1 + $3)) -gt "$right" ] && right=$(($1 + $3))
        [ $(($2 + $4)) -gt "$bottom" ] && bottom=$(($2 + $4))
    done
    left=$((left - margin)) top=$((top - margin)) right=$((right + margin)) bottom=$((bottom + margin))
    [ "$left" -lt 0 ] && left=0
    [ "$top" -lt 0 ] && top=0
    set -- -size "$((right - left))x$((bottom - top))" xc:"#d9d4c7"
    # The main window first, then the tool windows over it, as the screen stacks them.
    for w in "$win" "$compose" "$compare"; do
        g=$(geometry_of "$(frame_of "$w")")
        # shellcheck disable=SC2086
        set -- "$@" \( "$shot" -crop "$(echo $g | awk '{print $3 "x" $4 "+" $1 "+" $2}')" +repage \) \
            -geometry "$(echo $g | awk -v l="$left" -v t="$top" '{print "+" $1 - l "+" $2 - t}')" -composite
    done
    name=docs/composition.png
    [ "$scale" = 2 ] && name=docs/composition@2x.png
    convert "$@" "$name"
    echo "$name: $((right - left)) x $((bottom - top))"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    stop_x11
done
