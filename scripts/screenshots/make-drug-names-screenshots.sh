#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes the screenshots of 药名 under Xvfb and openbox: the main window with 药名 (Ctrl+J) and
# 注音 (Ctrl+P) on in the verse pane and the find window's hits of gancao (甘草, by pinyin) marked,
# at 100 % (docs/drug-names.png) and 200 % (docs/drug-names@2x.png), the find window moved
# beside the main window where it opened over it. Each picture is taken once
# the screen has changed after the keys and then stays the same.
#   make-drug-names-screenshots.sh [BUILD_DIR]     (default: build)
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
start_x11_session 3400x1400 || exit 1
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
focused() { # waits until the window has the keyboard focus
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" 2>/dev/null || true
        sleep 0.1
    done
    echo "window $1 does not get the focus" >&2
    return 1
}
keys() { screen before; xdotool key "$@"; settled; }

for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    focused "$window"
    cp /dev/null "$work/before.png"
    settled
    keys ctrl+p
    keys ctrl+j
    xdotool key ctrl+f
    find=$(timeout 30 xdotool search --sync --onlyvisible --name '^查找$' | head -n 1)
    focused "$find"
    screen before
    xdotool type --delay 60 gancao
    settled
    # The find window beside the main window, where it may have opened over it (200 %).
    # shellcheck disable=SC2046
    set -- $(geometry "$window")
    screen before
    xdotool windowmove "$find" $(( $1 + $3 + 10 )) "$2"
    settled || true
    # shellcheck disable=SC2046
    set -- $(geometry "$window") $(geometry "$find")
    left=$(( $1 < $5 ? $1 : $5 )); top=$(( $2 < $6 ? $2 : $6 ))
    right=$(( $1 + $3 > $5 + $7 ? $1 + $3 : $5 + $7 )); bottom=$(( $2 + $4 > $6 + $8 ? $2 + $4 : $6 + $8 ))
    case $scale in
    1) out=docs/drug-names.png ;;
    *) out=docs/drug-names@2x.png ;;
    esac
    convert "$work/now.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out"
    echo "$out: $((right - left)) x $((bottom - top))"
    kill "$app"; wait "$app" 2>/dev/null || true; app=""
done
