#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The real reader under Xvfb and openbox, used as a reader uses it: Ctrl+R opens the window 背诵,
# transient for the main window and with the focus; Enter starts 默写 of the formula at the
# caret, 四君子汤; its verse is typed with one character wrong (术 as 木); Ctrl+Enter checks it;
# the score and the marks are read from the accessibility tree over AT-SPI, as a screen reader
# reads them, and the wrong character's mark is looked for on the screen. Every step waits for
# what it needs to see.
#   recite_e2e.sh BINARY READ_ACCESSIBLE [WIDTHxHEIGHT]
# With MORVASTI_E2E_SHOTS set to a folder, a screenshot of the screen with the marked answer is
# left there (recite-window.png, and the windows' places in recite-window.txt).
set -u
binary=$1
read_accessible=$2
screen=${3:-1280x800}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x11-session.sh"
need_facts MORVASTI_RECITE_ERROR_COLOUR
for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || { echo "skipped: $tool is missing"; exit 77; }
done
# Debian's Python, which has the AT-SPI bindings (python3-pyatspi), before any other on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is missing"; exit 77; }

accessible() { "$python" "$read_accessible" "$app" "$1" 背诵; }

start_x11 "$screen"
private_runtime_dir
# A session bus of the test's own, and the accessibility bus on it.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
    3>"$x11_dir/bus" 4>"$x11_dir/bus.pid" || fail "no session bus"
x11_pids="$(cat "$x11_dir/bus.pid") $x11_pids"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$x11_dir/bus")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$x11_dir/at-spi.log" 2>&1 &
x11_pids="$! $x11_pids"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0

# The characters to be typed, each given a key of its own before the program starts: xdotool
# otherwise lends one spare key to every character in turn, and a client that reads the changed
# key map late (a busy machine) receives another character.
command -v xmodmap >/dev/null 2>&1 || { echo "skipped: xmodmap is missing"; exit 77; }
verse="四君子汤中和义参木茯苓甘草比益以夏陈名六君祛痰补气阳虚饵除却半夏名异功或加香砂胃寒使"
right="四君子汤中和义参术茯苓甘草比益以夏陈名六君祛痰补气阳虚饵除却半夏名异功或加香砂胃寒使"
xmodmap -pke | "$python" -c '
import sys
chars = sorted(set(sys.argv[1]))
# Keys with nothing on them, then the media and keypad keys, which the test does not press.
lines = [line.split() for line in sys.stdin]
free = [f[1] for f in lines if f[2:] == ["="]]
free += [f[1] for f in lines if len(f) > 3 and (f[3].startswith("XF86") or f[3].startswith("KP_"))]
if len(free) < len(chars):
    sys.exit("only %d free keys for %d characters" % (len(free), len(chars)))
for key, c in zip(free, chars):
    print("keycode %s = U%04X U%04X" % (key, ord(c), ord(c)))
' "$verse$right" >"$x11_dir/keys" || fail "no free keys for the characters to type"
xmodmap "$x11_dir/keys" || fail "the key map could not be set"

start_program "$binary"
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_focus "$win" || fail "the main window does not get the focus"

# 1. Ctrl+R: the window 背诵, owned by the main window, with the focus; 本方 is 四君子汤.
xdotool key ctrl+r
recite=$(wait_other_window) || fail "Ctrl+R opened no window"
wait_managed "$recite" || fail "the window manager does not manage the window"
owner=$(xprop -id "$recite" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[ "$((owner))" = "$((win))" ] || fail "the window is transient for '$owner', not the window $win"
title=$(xprop -id "$recite" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$title" = "背诵" ] || fail "the window is titled '$title'"
wait_focus "$recite" || fail "the window does not have the focus"

# 2. Enter starts the run: the name shown, the answer field focused.
xdotool key Return
wait_for "accessible 题目" "四君子汤" >/dev/null || fail "no run of 四君子汤 began"
xdotool type --delay 60 "$verse"
typed=$(wait_for "accessible 默写" "$verse") ||
    fail "the answer field holds '$(printf '%s' "$typed" | cut -f4)', not what was typed"

# 3. Ctrl+Enter checks: the score and the marks, as a screen reader has them.
xdotool key ctrl+Return
score=$(wait_for "accessible 得分" "41 / 42 字") || fail "the score reads '$score'"
marks=$(wait_for "accessible 方歌" "第 9 字错，应为 术") || fail "the marks read '$marks'"
case $marks in *漏*|*多了*|*"第 1 字错"*) fail "more marks than the one wrong character: $marks" ;; esac

# 4. The wrong character on the screen, in the error colour under the answer.
set -- $(geometry_of "$recite")
rx=$1 ry=$2 rw=$3 rh=$4
shot=$x11_dir/screen.png
marked=$(wait_colour "$shot" "$MORVASTI_RECITE_ERROR_COLOUR" 20 100 "$rx" "$ry" "$rw" "$rh") ||
    fail "the window shows no character in the error colour ($marked pixels)"
if [ -n "${MORVASTI_E2E_SHOTS:-}" ]; then
    mkdir -p "$MORVASTI_E2E_SHOTS"
    cp "$shot" "$MORVASTI_E2E_SHOTS/recite-window.png"
    set -- $(geometry_of "$win")
    echo "main window $1 $2 $3 $4; recite window $rx $ry $rw $rh" > "$MORVASTI_E2E_SHOTS/recite-window.txt"
fi

# 5. Enter goes on: the missed formula comes back at once (nothing else is left); typed right
# this time, the run ends with the summary, which lists it as needing more.
xdotool key Return
wait_for "accessible 提示" "再练一次" >/dev/null || fail "the missed formula did not come back"
xdotool type --delay 60 "$right"
again=$(wait_for "accessible 默写" "$right") ||
    fail "the answer field holds '$(printf '%s' "$again" | cut -f4)', not the verse typed again"
xdotool key ctrl+Return
wait_for "accessible 得分" "42 / 42 字" >/dev/null || fail "the verse typed right does not score 42 / 42"
xdotool key Return
summary=$(wait_for "accessible 小结" "第一次就对的 0 首") || fail "no summary: '$summary'"
wait_for "accessible 练了不止一次的方歌" "." >/dev/null || fail "the summary has no list"
if [ -n "${MORVASTI_E2E_SHOTS:-}" ]; then
    import -window root "$MORVASTI_E2E_SHOTS/recite-summary.png" 2>/dev/null || fail "no screenshot"
fi
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "recite end to end: ok ($(printf '%s' "$score" | cut -f2); $(printf '%s' "$marks" | cut -f3); $marked pixels of the error colour)"
