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
screen_size=3400x1400
. scripts/screenshots/shots.sh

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
