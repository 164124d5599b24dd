#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes the screenshots of 读音 under Xvfb and openbox: the window with 注音 on in the verse
# pane at 100 % (docs/readings.png), 150 % (docs/readings@1.5x.png) and 200 %
# (docs/readings@2x.png), at 100 % two text sizes larger (docs/readings-larger.png), and the find window
# beside it after a pinyin query, sjz (docs/readings-find-sjz.png) and huangqi
# (docs/readings-find-huangqi.png). Each picture is taken once the screen has changed after the
# keys and then stays the same.
#   make-readings-screenshots.sh [BUILD_DIR]     (default: build)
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

for scale in 1 1.5 2; do
    start "$scale"
    screen before
    xdotool key ctrl+p
    settled
    # shellcheck disable=SC2046
    set -- $(geometry "$window")
    case $scale in
    1) out=docs/readings.png ;;
    1.5) out=docs/readings@1.5x.png ;;
    *) out=docs/readings@2x.png ;;
    esac
    crop "$out" "$@"
    stop
done

# At 100 % with the verse two steps larger (Ctrl+= twice in the verse pane).
start 1
screen before
xdotool key ctrl+p
settled
# shellcheck disable=SC2046
set -- $(geometry "$window")
xdotool mousemove $(( $1 + $3 * 3 / 4 )) $(( $2 + $4 / 2 )) click 1
for _ in 1 2; do
    screen before
    xdotool key ctrl+equal
    settled
done
crop docs/readings-larger.png "$@"
stop

start 1
xdotool key ctrl+p
screen before
xdotool key ctrl+f
find=$(timeout 30 xdotool search --sync --onlyvisible --name '^查找$' | head -n 1)
focused "$find"
settled
for query in sjz huangqi; do
    xdotool key ctrl+a BackSpace
    screen before
    xdotool type --delay 60 "$query"
    settled
    # shellcheck disable=SC2046
    set -- $(geometry "$window") $(geometry "$find")
    left=$(( $1 < $5 ? $1 : $5 )); top=$(( $2 < $6 ? $2 : $6 ))
    right=$(( $1 + $3 > $5 + $7 ? $1 + $3 : $5 + $7 )); bottom=$(( $2 + $4 > $6 + $8 ? $2 + $4 : $6 + $8 ))
    crop "docs/readings-find-$query.png" "$left" "$top" "$((right - left))" "$((bottom - top))"
done
stop
