#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes the screenshots of find by drug under Xvfb and openbox, at 100 % and at 200 %: the find
# window with 按药名 ticked after the query huangqi, its places and the formulas holding 黄芪
# (docs/find-by-drug.png, docs/find-by-drug@2x.png), and 药名索引 filtered by hq
# (docs/drug-index.png, docs/drug-index@2x.png). Each picture is taken once the screen has
# changed after the keys and then stays the same.
#   make-drug-find-screenshots.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target Morvasti >/dev/null
screen_size=2400x1800
. scripts/screenshots/shots.sh
crop() { # out window
    # shellcheck disable=SC2046
    set -- "$1" $(geometry "$2")
    convert "$work/now.png" -crop "$4x$5+$2+$3" +repage "$1"
    echo "$1: $4 x $5"
}

for scale in 1 2; do
    suffix=""
    [ "$scale" = 1 ] || suffix="@${scale}x"
    QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
    app=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" | head -n 1)
    focused "$window"
    cp /dev/null "$work/before.png"
    settled
    screen before
    xdotool key ctrl+f
    find=$(timeout 30 xdotool search --sync --onlyvisible --name '^查找$' | head -n 1)
    focused "$find"
    settled
    screen before
    xdotool type --delay 60 huangqi
    settled
    screen before
    xdotool key alt+y
    settled
    crop "docs/find-by-drug$suffix.png" "$find"
    screen before
    xdotool key alt+i
    index=$(timeout 30 xdotool search --sync --onlyvisible --name '^药名索引$' | head -n 1)
    focused "$index"
    settled
    screen before
    xdotool type --delay 60 hq
    settled
    crop "docs/drug-index$suffix.png" "$index"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
