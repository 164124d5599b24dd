# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts: the private X session of scripts/testing/x11-session.sh, and
# helpers to find and wait for the program's window, its focus, its output and its colours.
#   here=DIR OF THE SCRIPT; . "$here/../system/x11-session.sh"; start_x11; ...; stop_x11
# Exits with 77 (skipped) when Xvfb or openbox is missing, and with 1 when the session cannot
# be started. The facts that the checks compare with (the version text, the mark colours) come
# from the build in the environment: MORVASTI_VERSION_TEXT, MORVASTI_FIND_MARK_COLOUR and
# MORVASTI_RECITE_ERROR_COLOUR (ctest sets them; a maker of screenshots sources the build's
# facts.env); need_facts NAME... fails the test when one is missing.

for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo xmodmap python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

. "$here/../../scripts/testing/x11-session.sh"
trap stop_x11 EXIT

need_facts() {
    for fact in "$@"; do
        eval "[ -n \"\${$fact:-}\" ]" ||
            { echo "FAIL: $fact is not set (run through ctest, or source the build's facts.env)"; exit 1; }
    done
}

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
    wait_painted "$win" || fail "the window was never painted"
}

# A screenshot of the window WIN, cut from the screen at its place, in FILE (png:- for the
# standard output); fails when the window is gone. Never "import -window WIN": for a window
# that no longer exists, import asks for a click on the window to take instead, holding the X
# server, and every client of the session waits with it until the test is killed.
window_shot() { # WIN FILE
    set -- "$1" "$2" $(geometry_of "$1" 2>/dev/null)
    [ $# -eq 6 ] || return 1
    import -window root -crop "$(printf '%dx%d%+d%+d' "$5" "$6" "$3" "$4")" +repage "$2" 2>/dev/null
}

# Sends KEY to the window WIN once it has the keyboard focus, as a keyboard would (XTEST, with
# no --window). With --window, xdotool sends the release to the window itself; when the press
# has ended the program, the window is gone, xdotool stops on the error and the key stays down
# in the X server, which repeats it to the next window that takes the focus.
press_key() { # WIN KEY
    xdotool windowactivate --sync "$1" 2>/dev/null
    wait_focus "$1" || return 1
    xdotool key "$2"
}

# The keycodes the X server holds down (none: nothing printed).
held_keys() {
    python3 - <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
keys = (ctypes.c_char * 32)()
x.XQueryKeymap(ctypes.c_void_p(display), keys)
down = [8 * i + b for i, c in enumerate(keys.raw) for b in range(8) if c & (1 << b)]
if down:
    print(" ".join(map(str, down)))
PY
}

# Waits (up to 30 s) until a window shows what the program drew: an unpainted window is one
# colour, the reader's windows hold text and pictures in many.
wait_painted() {
    for _ in $(seq 300); do
        colours=$(window_shot "$1" png:- | convert - -format %k info: 2>/dev/null)
        [ "${colours:-0}" -ge 16 ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits (up to 30 s) until the window has the keyboard focus.
wait_focus() {
    for _ in $(seq 300); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits (up to 30 s) until the command $1 prints something that matches $2, as long as the
# program $app runs; prints the last output.
wait_for() {
    for _ in $(seq 150); do
        out=$(eval "$1" 2>/dev/null)
        if printf '%s\n' "$out" | grep -q -- "$2"; then
            printf '%s\n' "$out"
            return 0
        fi
        kill -0 "$app" 2>/dev/null || return 1
        sleep 0.2
    done
    printf '%s\n' "$out"
    return 1
}

# How many pixels of COLOUR ("#rrggbb") the screen shows inside the rectangle X Y WIDTH HEIGHT,
# from a fresh screenshot kept in the file SHOT.
colour_pixels() { # SHOT COLOUR X Y WIDTH HEIGHT
    import -window root "$1" 2>/dev/null || return 1
    convert "$1" -crop "${5}x${6}+${3}+${4}" +repage -fill black +opaque "$2" \
        -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info: 2>/dev/null
}

# Waits (up to TRIES screenshots, 0.1 s apart) until the screen shows at least LEAST pixels of
# COLOUR inside the rectangle, as long as the program $app runs; prints the last count. Fails the
# test when no screenshot can be taken.
wait_colour() { # SHOT COLOUR LEAST TRIES X Y WIDTH HEIGHT
    count=0
    for _ in $(seq "$4"); do
        kill -0 "$app" 2>/dev/null || fail "the program ended"
        count=$(colour_pixels "$1" "$2" "$5" "$6" "$7" "$8") || fail "no screenshot"
        [ "${count:-0}" -ge "$3" ] && break
        sleep 0.1
    done
    echo "${count:-0}"
    [ "${count:-0}" -ge "$3" ]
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

# Puts every character of TEXT that the keyboard map lacks on a free key of its own; to be called
# before the program starts. xdotool types such a character by binding it to a spare key for an
# instant and unbinding it right after the key is sent: a program that is busy then (a window
# being opened, a loaded machine) reads the map only after the unbinding and receives a key that
# carries no character. With every character on a key of its own, the map does not change while
# a test types.
bind_keys() {
    python3 - "$1" >"$x11_dir/keys.xmodmap" <<'PY' || fail "no free keys for the characters to type"
import subprocess, sys
table = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True, check=True).stdout
free = [line.split()[1] for line in table.splitlines() if line.split()[2:] == ["="]]
chars = [c for c in dict.fromkeys(sys.argv[1]) if ord(c) > 0x7E]
if len(chars) > len(free):
    sys.exit(1)
for code, c in zip(free, chars):
    print(f"keycode {code} = U{ord(c):04X}")
PY
    xmodmap "$x11_dir/keys.xmodmap" || fail "the characters could not be put on keys"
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
