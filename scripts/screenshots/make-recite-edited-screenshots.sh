#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Screenshots of 背诵 with an edited verse, at 100, 150 and 200 % under Xvfb with openbox: 中
# deleted in 四君子汤's first line in the verse pane, Ctrl+R, a run of 默写 of 四君子汤, the edited
# verse copied from the pane into the answer with the next formula's verse after it, and
# checked. They show the status line naming the line that differs from the book, and the 28
# characters past the verse struck out within its width. Each is cut to the recitation window; the one at 100 % goes to
# docs/screenshot-recite-edited.png.
#   make-recite-edited-screenshots.sh [BUILD_DIR] [OUT_DIR] [WIDTHxHEIGHT]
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
for scale in 1 1.5 2; do
    QT_SCALE_FACTOR=$scale "$build/ui/Morvasti" &
    app=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    sleep 1
    # A click in the verse pane (the main window's right half), then 中 deleted.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 2)) click 1
    sleep 0.3
    xdotool key ctrl+Home Down Down Right Right Right Right Delete
    sleep 0.3
    xdotool key ctrl+r
    timeout 30 sh -c "until [ \$(xdotool search --onlyvisible --pid $app 2>/dev/null | wc -l) -ge 2 ]; do sleep 0.2; done"
    recite=$(xdotool search --onlyvisible --name '^背诵$' 2>/dev/null | head -n 1)
    sleep 1
    xdotool key Return
    sleep 0.5
    # The answer pasted from the pane, not typed: xdotool types a character that the keyboard
    # lacks by changing the keyboard's map, and after some seventy such changes openbox stops
    # taking the windows' requests to move and resize, which left the window narrower than
    # its content. First 四君子汤's verse as the pane has it now, then 升阳益胃汤's.
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key ctrl+Home Down Down shift+Down shift+Down shift+Down ctrl+c
    xdotool windowactivate --sync "$recite" 2>/dev/null || true
    sleep 0.3
    xdotool key ctrl+v
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key ctrl+Home Down Down Down Down Down Down shift+Down shift+Down ctrl+c ctrl+Home Down
    xdotool windowactivate --sync "$recite" 2>/dev/null || true
    sleep 0.3
    xdotool key ctrl+End ctrl+v
    sleep 0.3
    xdotool key ctrl+Return
    sleep 1.5
    name=$(echo "$scale" | sed 's/1\.5/150/; s/^2$/200/; s/^1$/100/')
    # The window with openbox's frame around it.
    import -frame -window "$recite" "$out/recite-edited-$name.png"
    echo "$out/recite-edited-$name.png"
    [ "$name" != 100 ] || cp "$out/recite-edited-$name.png" docs/screenshot-recite-edited.png
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
done
