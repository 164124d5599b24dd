#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Screenshots of the recitation window at 100, 150 and 200 % under Xvfb with openbox, on a
# 1280 x 1024 screen: Ctrl+R at the top of the verse pane, a run of 默写 of 四君子汤, "abc"
# typed and checked (every character of the verse then drawn as missing, in its place), and
# the summary after 看答案 is not needed: the check alone shows the longest page.
#   make-recite-scaled-screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, build/shots)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/shots}
mkdir -p "$out"
. scripts/testing/x11-session.sh
stop_reader_at_exit
start_x11_session 1280x1024 || exit 1
private_runtime_dir
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
    app=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 1
    xdotool key ctrl+r
    timeout 30 sh -c "until [ \$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l) -ge 2 ]; do sleep 0.2; done"
    sleep 1
    xdotool key Return
    sleep 0.5
    xdotool type --delay 80 abc
    xdotool key ctrl+Return
    sleep 1
    name=$(echo "$scale" | sed 's/1\.5/150/; s/^2$/200/; s/^1$/100/')
    import -window root "$out/recite-$name.png"
    echo "$out/recite-$name.png"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
done
