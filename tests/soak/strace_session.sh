#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# What the real program does to the machine. Runs the binary under strace on Xvfb with openbox
# through a scripted session (the update button's link, a category chosen with the keyboard,
# typing in the verse pane, closing with the close box) and then reads the trace:
#  - the program creates, writes, renames or deletes no file anywhere;
#  - it opens no network connection other than the one to the display;
#  - the only process it starts is the opener that Qt's desktop services choose (xdg-open,
#    here a stub first on PATH), run directly with the address as its one argument.
#   strace_session.sh BINARY WORKDIR EXPECTED_UPDATE_ADDRESS
set -eu
binary=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
trace="$work/trace"
opened="$work/opened-by-stub"

# The stub opener records its arguments, one a line, and returns at once.
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
for a in "\$@"; do printf '%s\n' "\$a"; done >>"$opened"
printf -- '--\n' >>"$opened"
EOF
chmod +x "$work/bin/xdg-open"

. "$(dirname "$0")/../../scripts/testing/x11-session.sh"
app=""
bus=""
cleanup() { kill $app $bus 2>/dev/null || true; stop_x11; }
trap cleanup EXIT
trap 'exit 1' INT TERM
start_x11_session || exit 1
display=$DISPLAY

# A desktop session also has its own message bus. Without one, Qt's D-Bus library (in any Qt
# program, a bare one too) tries to start a bus through dbus-launch at start-up.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/runtime/bus" >/dev/null 2>&1 &
bus=$!
for _ in $(seq 50); do [ -S "$work/runtime/bus" ] && break; sleep 0.1; done

# A clean environment like a desktop session's, with the stub first on PATH. The session's
# runtime folder must exist: without one Qt makes /tmp/runtime-$USER itself.
env -i DISPLAY="$display" HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus" \
    strace -f -qq -s 4096 -o "$trace" \
    -e trace=%file,%network,%process,memfd_create,shmget \
    "$binary" &
app=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$(pgrep -n -P "$app" || echo 0)" 2>/dev/null | tail -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: the window did not appear"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 1
key() { xdotool key --delay 80 "$@"; sleep 0.4; }
# Focus starts on the exit button; Tab leads to the update button, which space clicks.
key Tab space
sleep 1
# On to the page control, then the category list: a key moves the selection and jumps.
key Tab Tab Tab Down Down
xdotool type --delay 50 "notes"
sleep 0.5
key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$app" 2>/dev/null; then
    echo "FAIL: the program did not end when its window was closed"
    exit 1
fi
wait "$app" || { echo "FAIL: the program exited with an error"; exit 1; }
app=""

fail=0
problem() { echo "FAIL: $*"; fail=1; }

# The processes of the program: the first pid and its threads; a child counts until it
# executes another program, whose own doings are its business.
main=$(awk 'NR == 1 { print $1 }' "$trace")
awk -v main="$main" '
    { pid = $1 }
    NR == 1 { mine[pid] = 1 }
    mine[pid] && /clone|fork/ && match($0, /= [0-9]+$/) { mine[substr($0, RSTART + 2)] = 1 }
    mine[pid] && /execve/ && pid != main && / = 0$/ { mine[pid] = 0 }
    mine[pid] { print }
' "$trace" >"$work/program-trace"

# Files: no open for writing or creating, and no call that makes, moves or removes a name (a
# mkdir of a folder that exists already, as Qt does for the session's runtime folder, makes
# nothing).
if grep -E 'open(at)?\(.*O_(WRONLY|RDWR|CREAT|TRUNC)' "$work/program-trace" |
    grep -v -E '"/dev/(null|tty|dri/[^"]*)"' | grep -v ' = -1 ' >"$work/writes"; then
    problem "files opened for writing:"; cat "$work/writes"
fi
if grep -E '\b(creat|mkdir|mkdirat|rename|renameat2?|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|truncate|mknod|mknodat)\(' \
    "$work/program-trace" | grep -v -E '^[0-9]+ +mkdir\(.* = -1 EEXIST' >"$work/names"; then
    problem "files created, renamed or removed (or tried):"; cat "$work/names"
fi

# Network: connections only to the X display (a local socket for the display's number); the
# session's message bus is a local socket of the desktop, allowed too.
number=${display#:}
grep -E '\bconnect\(' "$work/program-trace" | grep -v ' = -1 ' >"$work/connects" || true
if grep -v -E "sun_path=@?\"/tmp/\.X11-unix/X$number\"" "$work/connects" |
    grep -v -F "sun_path=\"$work/runtime/bus\"" >"$work/other-connects"; then
    problem "connections other than the display's:"; cat "$work/other-connects"
fi
[ -s "$work/connects" ] || problem "no connection to the display seen; the trace is incomplete"
if grep -E '\bsocket\(AF_INET6?' "$work/program-trace" | grep -v ' = -1 ' >"$work/inet"; then
    problem "internet sockets opened:"; cat "$work/inet"
fi

# Processes: every program started must be the opener, run directly (no shell) with the
# composed address as its one argument.
address=$3
awk -v main="$main" '$1 != main && /execve\(/' "$trace" >"$work/execs"
for argv0 in xdg-open "$work/bin/xdg-open"; do
    printf 'execve("%s", ["%s", "%s"], \n' "$work/bin/xdg-open" "$argv0" "$address"
done >"$work/allowed-execs"
if grep -v -F -f "$work/allowed-execs" "$work/execs" >"$work/other-execs"; then
    problem "programs started other than the opener with the address:"; cat "$work/other-execs"
fi
starts=$(grep -c -F -f "$work/allowed-execs" "$work/execs" || true)
[ "$starts" = 1 ] || problem "the opener was started $starts times, expected once"
printf '%s\n--\n' "$address" >"$work/expected-opened"
cmp -s "$work/expected-opened" "$opened" || { problem "the opener received:"; cat "$opened" 2>/dev/null; }

[ "$fail" = 0 ] && echo "PASS: no file written, only the display's connection, only the opener started"
exit "$fail"
