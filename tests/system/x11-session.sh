# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts: the private X session of scripts/x11-session.sh, and
# helpers to find and wait for the program's window.
#   here=DIR OF THE SCRIPT; . "$here/../system/x11-session.sh"; start_x11; ...; stop_x11
# Exits with 77 (skipped) when Xvfb or openbox is missing, and with 1 when the session cannot
# be started.

for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$here/../../scripts/x11-session.sh"
trap stop_x11 EXIT

start_x11() {
    # The session's own start, failing the test instead of returning.
    start_x11_session "$@" || exit 1
}

# Waits (up to 30 s: sanitized builds on a loaded machine are slow) for a visible window of the
# process and prints its id.
wait_window() {
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits (up to 30 s) until the window manager manages the window: its state and the frame
# extents are set.
wait_managed() {
    for _ in $(seq 300); do
        xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state' &&
            xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && return 0
        sleep 0.1
    done
    return 1
}

fail() {
    echo "FAIL: $*"
    # What the session looked like, for the report.
    kill -0 "$wm_pid" 2>/dev/null || echo "(openbox is no longer running)"
    x11_log
    exit 1
}
