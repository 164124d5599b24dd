#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Starts the reader. With a display it simply runs it; without one it runs it under Xvfb with
# the openbox window manager, waits for the window, writes a screenshot and stops again.
#   show-window.sh BINARY [SCREENSHOT.png]
set -eu
binary=$1
shot=${2:-$(dirname "$binary")/screenshot.png}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$binary"
fi

. "$(dirname "$0")/../testing/x11-session.sh"
stop_reader_at_exit
start_x11_session || exit 1
private_runtime_dir
"$binary" &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
sleep 1.5
if [ -n "$window" ]; then
    import -window "$window" -frame "$shot"
else
    import -window root "$shot"
fi
echo "No display: the reader ran under Xvfb; screenshot written to $shot"
