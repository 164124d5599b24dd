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

# Starts the program BINARY and waits until the window manager manages its window: sets app (the
# process) and win (its main window), and ends the program when the script ends.
start_program() {
    "$1" &
    app=$!
    trap 'kill "$app" 2>/dev/null; stop_x11' EXIT
    win=$(wait_window "$app") || fail "no window appeared"
    wait_managed "$win" || fail "the window manager does not manage the window"
    sleep 0.5
}

# The geometry of a window as "x y width height", in root coordinates.
geometry_of() {
    info=$(xwininfo -id "$1")
    echo "$info" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\).*/\1/p' | tr '\n' ' '
    echo "$info" | sed -n 's/.*Absolute upper-left Y: *\(-*[0-9]*\).*/\1/p' | tr '\n' ' '
    echo "$info" | sed -n 's/.*Width: *\([0-9]*\).*/\1/p' | tr '\n' ' '
    echo "$info" | sed -n 's/.*Height: *\([0-9]*\).*/\1/p'
}

# The outermost window of a client window: the window manager's frame, if it draws one.
frame_of() {
    f=$1
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    while :; do
        parent=$(xwininfo -children -id "$f" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [ "$parent" = "$root" ] && break
        f=$parent
    done
    echo "$f"
}

# A visible window of the program $app other than its main window $win; waiting (up to 20 s)
# for one, and (up to 10 s) until there is none.
other_window() {
    xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -v "^$win\$" | head -n 1
}
wait_other_window() {
    for _ in $(seq 200); do
        id=$(other_window)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
other_window_gone() {
    for _ in $(seq 100); do
        [ -z "$(other_window)" ] && return 0
        sleep 0.1
    done
    return 1
}

# A stand-in for the desktop's opener, first on PATH: it writes its arguments, one per line, to
# DIR/opened and their number to DIR/argc.
opener_stub() {
    mkdir -p "$1/bin"
    cat > "$1/bin/xdg-open" <<STUB
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done > "$1/opened.tmp"
echo "\$#" > "$1/argc"
mv "$1/opened.tmp" "$1/opened"
STUB
    chmod +x "$1/bin/xdg-open"
    export PATH="$1/bin:$PATH"
}

fail() {
    echo "FAIL: $*"
    # What the session looked like, for the report.
    kill -0 "$wm_pid" 2>/dev/null || echo "(openbox is no longer running)"
    x11_log
    exit 1
}
