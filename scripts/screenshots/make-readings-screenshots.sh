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
screen_size=1600x1400
. scripts/screenshots/shots.sh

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
