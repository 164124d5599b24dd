#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Takes screenshots of the skinned window at 100 % and 200 % (QT_SCALE_FACTOR=2) under a
# private Xvfb with the openbox window manager, cut to the window:
#   docs/screenshot.png, docs/screenshot@2x.png
#   make-skin-screenshots.sh [BINARY]      (default: build/ui/Morvasti)
# Needs Xvfb, openbox, xdotool, xdpyinfo and ImageMagick's import.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root="$here/../.."
binary=${1:-"$root/build/ui/Morvasti"}
mkdir -p "$root/docs"
. "$root/scripts/testing/x11-session.sh"
trap stop_x11 EXIT

shoot() { # scale, output
    start_x11_session "$((1280 * $1))x$((800 * $1))" || exit 1
    QT_SCALE_FACTOR=$1 "$binary" &
    app=$!
    win=""
    for _ in $(seq 200); do
        win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
        [ -n "$win" ] && break
        sleep 0.05
    done
    sleep 1
    import -window "$win" +set date:create +set date:modify -strip "$2"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    stop_x11
    echo "wrote $2"
}

shoot 1 "$root/docs/screenshot.png"
shoot 2 "$root/docs/screenshot@2x.png"
