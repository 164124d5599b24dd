#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Screenshots of the whole screen under Xvfb with openbox, on the screens where the windows are
# tight: the main window alone, then with 背诵 (Ctrl+R, a run of 四君子汤 started with Enter)
# and 查找 (Ctrl+F from the main window, "hq" typed) open. Prints each window's place as the
# window manager has it (xdotool), frame not included.
#   make-screen-fit-screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, build/shots)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-$build/shots}
mkdir -p "$out"
. scripts/testing/x11-session.sh
stop_reader_at_exit

windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
wait_windows() { # PID COUNT
    timeout 30 sh -c "until [ \$(xdotool search --onlyvisible --pid $1 2>/dev/null | wc -l) -ge $2 ]; do sleep 0.2; done"
}
places() { # PID
    for w in $(windows_of "$1"); do
        printf '  %s: ' "$(xdotool getwindowname "$w")"
        xdotool getwindowgeometry "$w" | sed -n 's/ *Position: \([0-9,]*\).*/\1/p; s/ *Geometry: /  /p' | tr '\n' ' '
        echo
    done
}

runtime=${XDG_RUNTIME_DIR:-}
for case in 800x600:1 1280x1024:2 1280x1024:1 1920x1080:1.5 1920x1080:2; do
    screen=${case%:*} scale=${case#*:}
    start_x11_session "$screen" || exit 1
    XDG_RUNTIME_DIR=$runtime
    private_runtime_dir
    QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
    app=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 1
    name="screen-$screen-$(echo "$scale" | sed 's/\.//; s/^1$/100/; s/^15$/150/; s/^2$/200/')"
    import -window root "$out/$name.png"
    echo "$out/$name.png ($screen at $scale)"
    places "$app"
    xdotool key ctrl+r
    wait_windows "$app" 2
    sleep 0.5
    xdotool key Return
    sleep 0.5
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key ctrl+f
    wait_windows "$app" 3
    sleep 0.5
    xdotool type --delay 80 hq
    sleep 1
    import -window root "$out/$name-tools.png"
    echo "$out/$name-tools.png"
    places "$app"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
    stop_x11
done
