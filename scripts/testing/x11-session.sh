# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# A private X session for running the reader without a display: Xvfb on a display number that
# the server itself finds free, with the openbox window manager (its HOME a private folder, so
# nothing is written to the user's). Sourced by the scripts that show, measure or test the
# real window:
#   . scripts/testing/x11-session.sh
#   start_x11_session [WIDTHxHEIGHT] || exit 1     (exports DISPLAY; 1280x800 unless given)
#   start_xvfb [WIDTHxHEIGHT] || exit 1            (the server alone)
#   ...
#   stop_x11                                       (also safe to call twice)
# start_x11_session returns only once the window manager manages the screen, and says why not
# when it cannot: a server or a window manager that is not ours is never used.

x11_pids=""
x11_dir=""

x11_log() { # prints the session's logs, for a failure report
    for f in "$x11_dir/xvfb.log" "$x11_dir/openbox.log"; do
        [ -s "$f" ] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; }
    done
    return 0
}

start_xvfb() { # the server alone, for measurements without a window manager
    x11_dir=$(mktemp -d "${TMPDIR:-/tmp}/morvasti-x11.XXXXXX") || return 1
    mkdir "$x11_dir/home"
    # -displayfd: the server takes the first display number it can really listen on and writes
    # it to the descriptor once it accepts clients. -noreset: by default the server resets when
    # its last client leaves, and a client connecting during the reset (the window manager
    # right after a probe, say) is refused.
    Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x800}x24" -nolisten tcp \
        3>"$x11_dir/display" >"$x11_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    x11_pids="$xvfb_pid"
    for _ in $(seq 300); do
        [ -s "$x11_dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    number=$(head -n 1 "$x11_dir/display" 2>/dev/null)
    if [ -z "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "Xvfb did not start"; x11_log; return 1
    fi
    export DISPLAY=":$number"
}

start_x11_session() {
    start_xvfb "$@" || return 1
    HOME="$x11_dir/home" openbox >"$x11_dir/openbox.log" 2>&1 &
    wm_pid=$!
    x11_pids="$wm_pid $x11_pids"
    for _ in $(seq 300); do
        kill -0 "$wm_pid" 2>/dev/null || { echo "openbox ended at start-up"; x11_log; return 1; }
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "openbox did not take the screen within 30 s"; x11_log
    return 1
}

# Qt wants a runtime folder of its own; without one from a login session, a private one inside
# the session's folder (removed with it).
private_runtime_dir() {
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        XDG_RUNTIME_DIR="$x11_dir/runtime"
        mkdir -m 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
}

stop_x11() {
    if [ -n "$x11_pids" ]; then
        # shellcheck disable=SC2086
        kill $x11_pids 2>/dev/null
        # shellcheck disable=SC2086
        wait $x11_pids 2>/dev/null
    fi
    x11_pids=""
    [ -n "$x11_dir" ] && rm -rf "$x11_dir"
    x11_dir=""
    return 0
}

# For the screenshot makers: at exit, ends the reader they started (its pid in $app) and the X
# session; an interrupt exits.
stop_reader_at_exit() {
    app=""
    trap '[ -z "$app" ] || kill "$app" 2>/dev/null || true; stop_x11' EXIT
    trap 'exit 1' INT TERM
}
