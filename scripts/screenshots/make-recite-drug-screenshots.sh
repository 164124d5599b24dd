#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Screenshots of 背诵's drug drills at 100 and 200 % under Xvfb with openbox: a run of 组成 of
# 四君子汤 answered 党参 白术、茯苓 (a near name and a drug left out) and checked; then 默写 with
# 挖空 (Alt+K) of the same formula, the hidden verse alone, and again with the blanks answered
# 参 芪 茯苓 甘草 夏 陈 and checked. Each is cut to the recitation window; those at 100 % go to
# docs/screenshot-recite-composition.png and docs/screenshot-recite-blanks.png.
#   make-recite-drug-screenshots.sh [BUILD_DIR] [OUT_DIR] [WIDTHxHEIGHT]
#   (defaults: build, build/shots, 1280x1024)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/shots}
mkdir -p "$out"
. scripts/testing/x11-session.sh
stop_reader_at_exit
start_x11_session "${3:-1280x1024}" || exit 1
private_runtime_dir

# Waits until the window's title reads as given (a run's window is found by it).
window_named() {
    timeout 30 sh -c "until xdotool search --onlyvisible --name '$1' >/dev/null 2>&1; do sleep 0.2; done"
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

for scale in 1 2; do
    for drill in composition blanks-hidden blanks; do
        name=$(echo "$scale" | sed 's/^2$/200/; s/^1$/100/')
        QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
        app=$!
        main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
        xdotool windowactivate --sync "$main" 2>/dev/null || true
        sleep 1
        # The caret at the start of the verse pane: 本方 is the first formula, 四君子汤.
        eval "$(xdotool getwindowgeometry --shell "$main")"
        xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
        sleep 0.3
        xdotool key ctrl+Home ctrl+r
        recite=$(window_named '^背诵$')
        sleep 1
        case $drill in
        composition)
            # The way box has the focus: 组成 is its last way; Enter on it starts the run.
            xdotool key End Return
            sleep 0.5
            xdotool type --delay 90 '党参 白术、茯苓'
            xdotool key Return ;;
        blanks*)
            # 默写 is the way at first; Alt+K ticks 挖空 and Enter on it starts the run.
            xdotool key alt+k
            sleep 0.3
            xdotool key Return
            if [ "$drill" = blanks ]; then
                sleep 0.5
                xdotool type --delay 90 '参 芪 茯苓 甘草 夏 陈'
                xdotool key ctrl+Return
            fi ;;
        esac
        sleep 1.5
        import -frame -window "$recite" "$out/recite-$drill-$name.png"
        echo "$out/recite-$drill-$name.png"
        [ "$name" != 100 ] || [ "$drill" = blanks-hidden ] || cp "$out/recite-$drill-$name.png" "docs/screenshot-recite-$drill.png"
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
        app=""
    done
done
