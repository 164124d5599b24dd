#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes the screenshots of 繁體 under Xvfb and openbox, at 100 % and 200 %: the window after
# Ctrl+T with the verse pane shown (docs/traditional.png, docs/traditional@2x.png), the
# introduction pane (docs/traditional-introduction.png, …@2x.png), and 背诵 beside it, 默写 of
# the formula at the top checked against "abc", so that the whole verse is drawn in its places
# (docs/traditional-recite.png, …@2x.png). Each picture is taken once the screen has changed
# after the keys and then stays the same.
#   make-traditional-screenshots.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target Morvasti >/dev/null
. scripts/testing/x11-session.sh
work=$(mktemp -d)
app=""
cleanup() { [ -z "$app" ] || kill "$app" 2>/dev/null || true; stop_x11; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 1' INT TERM
start_x11_session 1600x1400 || exit 1
private_runtime_dir

screen() { import -window root "$work/$1.png"; }
# Waits until the screen differs from before.png and then holds still between two looks.
settled() {
    for _ in $(seq 200); do
        screen now
        if ! cmp -s "$work/now.png" "$work/before.png"; then
            cp "$work/now.png" "$work/last.png"
            for _ in $(seq 100); do
                screen now
                cmp -s "$work/now.png" "$work/last.png" && return 0
                cp "$work/now.png" "$work/last.png"
            done
        fi
    done
    echo "the screen did not change" >&2
    return 1
}
geometry() { # x y w h of a window, its frame included
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}
start() { # scale
    QT_SCALE_FACTOR=$1 "$build/ui/Morvasti" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    focused "$window"
    # The first frame painted and the window still.
    cp /dev/null "$work/before.png"
    settled
}
focused() { # waits until the window has the keyboard focus
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" 2>/dev/null || true
        sleep 0.1
    done
    echo "window $1 does not get the focus" >&2
    return 1
}
stop() { kill "$app"; wait "$app" 2>/dev/null || true; app=""; }
crop() { # out x y w h
    convert "$work/now.png" -crop "$4x$5+$2+$3" +repage "$1"
    echo "$1: $4 x $5"
}

for scale in 1 2; do
    suffix=$([ "$scale" = 1 ] && echo "" || echo "@2x")
    start "$scale"
    screen before
    xdotool key ctrl+t
    settled
    # shellcheck disable=SC2046
    set -- $(geometry "$window")
    crop "docs/traditional$suffix.png" "$@"
    # The introduction's page: its tab, left of the verse's (at 40 and 125 pixels across, 120
    # down, at 100 %).
    screen before
    xdotool mousemove $(( $1 + 40 * scale )) $(( $2 + 120 * scale )) click 1
    settled
    crop "docs/traditional-introduction$suffix.png" "$@"
    screen before
    xdotool mousemove $(( $1 + 125 * scale )) $(( $2 + 120 * scale )) click 1
    settled
    focused "$window"
    screen before
    xdotool key ctrl+r
    recite=$(timeout 30 xdotool search --sync --onlyvisible --name '^背诵$' | head -n 1)
    focused "$recite"
    settled
    xdotool key Return
    xdotool type --delay 80 abc
    screen before
    xdotool key ctrl+Return
    settled
    # shellcheck disable=SC2046
    set -- $(geometry "$window") $(geometry "$recite")
    left=$(( $1 < $5 ? $1 : $5 )); top=$(( $2 < $6 ? $2 : $6 ))
    right=$(( $1 + $3 > $5 + $7 ? $1 + $3 : $5 + $7 )); bottom=$(( $2 + $4 > $6 + $8 ? $2 + $4 : $6 + $8 ))
    crop "docs/traditional-recite$suffix.png" "$left" "$top" "$((right - left))" "$((bottom - top))"
    stop
done
