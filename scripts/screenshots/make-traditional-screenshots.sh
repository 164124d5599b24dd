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
screen_size=1600x1400
. scripts/screenshots/shots.sh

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
