#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Runs the Windows setup program by hand, as a reader would, under Wine on Xvfb (a Wine prefix
# and HOME of its own, in a Chinese locale as on a Chinese Windows) and takes a screenshot of
# each of its pages:
#   make-installer-screenshots.sh SETUP.exe OUT_DIR
# writes OUT_DIR/installer-1-welcome.png, -2-licence, -3-components, -4-folder and -5-finish.
# Each page is taken once it has replaced the one before and stopped changing; the default
# button (Enter) moves on. The program is not started from the finish page.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 SETUP.exe OUT_DIR" >&2; exit 2; }
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mkdir -p "$2"
out=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb openbox xdotool import compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done
. "$root/scripts/testing/x11-session.sh"

work=$(mktemp -d)
mkdir "$work/home"
export HOME="$work/home" MORVASTI_WINEPREFIX="$work/prefix" MORVASTI_WINEPATH= LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
w() { sh "$root/tests/windows/wine-run.sh" "$@"; }
trap 'w --kill; stop_x11; rm -rf "$work"' EXIT
start_x11_session 1024x768 || exit 1

w "$setup" >"$work/setup.log" 2>&1 &
setup_pid=$!
win=""
for _ in $(seq 1200); do
    win=$(xdotool search --onlyvisible --name 'Morvasti ' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    kill -0 "$setup_pid" 2>/dev/null || { cat "$work/setup.log"; echo "the setup program ended" >&2; exit 1; }
    sleep 0.1
done
[ -n "$win" ] || { echo "the setup program showed no window" >&2; exit 1; }

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# Waits (up to 60 s) for a page other than the one in BEFORE that has stopped changing, and keeps
# it as NAME (a page drawn in many colours, not a blank window); with a third argument, only for a page whose pixel X,Y has the colour of that
# pixel in the welcome page (the finish page wears the same picture on its left).
page() { # BEFORE NAME [X,Y]
    last="$work/none.png"
    for i in $(seq 600); do
        import -window "$win" "$work/now.png" 2>/dev/null || { sleep 0.1; continue; }
        if [ -f "$last" ] && [ "$(convert "$work/now.png" -format %k info:)" -ge 16 ] && same "$work/now.png" "$last" && { [ -z "$1" ] || ! same "$work/now.png" "$1"; }; then
            if [ -z "${3:-}" ] || [ "$(convert "$work/now.png" -format "%[pixel:p{$3}]" info:)" = \
                                     "$(convert "$out/installer-1-welcome.png" -format "%[pixel:p{$3}]" info:)" ]; then
                cp "$work/now.png" "$out/$2.png"
                echo "$out/$2.png"
                return 0
            fi
        fi
        cp "$work/now.png" "$work/last.png"
        last="$work/last.png"
        sleep 0.1
    done
    echo "no new page for $2" >&2
    exit 1
}
next() {
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    xdotool key --window "$win" Return
}

page "" installer-1-welcome
next; page "$out/installer-1-welcome.png" installer-2-licence
next; page "$out/installer-2-licence.png" installer-3-components
next; page "$out/installer-3-components.png" installer-4-folder
next; page "$out/installer-4-folder.png" installer-5-finish 60,200
