#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# 朗读's latency, from the command (Ctrl+L, typed into the real reader under Xvfb) to the first
# sound written, through a private speech-dispatcher whose sound goes to a file:
# - the first 朗读 of a fresh start (the engine made then), against spd-say saying the same first
#   piece through the same dispatcher with the same module and voice (started, to its first
#   sound written), once after each start;
# - each later 朗读 of the same run of the reader (Ctrl+L to stop, the sound settled, Ctrl+L
#   again), LATER times a start, each against espeak-ng saying the same first piece itself
#   through the dispatcher's sound file set-up, right after it.
# RUNS starts of the reader.
#   bench/speech_latency.sh BINARY [RUNS] [LATER]
# Prints four medians in milliseconds: first later spd-say espeak-ng.
set -u
binary=$1
runs=${2:-5}
later=${3:-3}
# The end-to-end checks' helpers, which find the project's scripts from their own folder.
here=$(cd "$(dirname "$0")/../tests/system" && pwd)
. "$here/speech-session.sh"
. "$here/x11-session.sh"
command -v spd-say >/dev/null 2>&1 || { echo "skipped: spd-say is not installed" >&2; exit 77; }
start_x11 >&2
private_runtime_dir
start_speech "$x11_dir/speech" >&2 || fail "speech-dispatcher did not start"
trap 'stop_speech; stop_x11' EXIT

# One start of the reader: prints "first F", then LATER lines "later L espeak-ng E", then
# "spd-say S". The reader's window has the focus; the sound file is $speech_sound.
measure() {
    HOME_FOR_SOUND=$speech_dir/home python3 - "$speech_sound" "$later" <<'PY'
import os, subprocess, sys, time
path, later = sys.argv[1], int(sys.argv[2])
piece = "si4 jun1 zi3 tang1"

def first_sound(command, env=None):
    """Runs command; the milliseconds until the sound file grows."""
    size = os.path.getsize(path)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env)
    while os.path.getsize(path) == size:
        if time.monotonic() - start > 120:
            sys.exit("no sound within 120 s")
        time.sleep(0.0005)
    ms = (time.monotonic() - start) * 1000
    process.wait()
    return ms

def settled():
    """Waits until the sound file has not grown for 300 ms: what was said or stopped has ended."""
    size, since = os.path.getsize(path), time.monotonic()
    while time.monotonic() - since < 0.3:
        time.sleep(0.01)
        now = os.path.getsize(path)
        if now != size:
            size, since = now, time.monotonic()

def key():
    subprocess.run(["xdotool", "key", "ctrl+l"], check=True)

direct_env = dict(os.environ, HOME=os.environ["HOME_FOR_SOUND"])
print(f"first {first_sound(['xdotool', 'key', 'ctrl+l']):.1f}", flush=True)
key()  # stops it
settled()
for _ in range(later):
    reader = first_sound(["xdotool", "key", "ctrl+l"])
    key()
    settled()
    direct = first_sound(["espeak-ng", "-v", "cmn-latn-pinyin", piece], env=direct_env)
    settled()
    print(f"later {reader:.1f} espeak-ng {direct:.1f}", flush=True)
spd = first_sound(["spd-say", "-o", "espeak-ng", "-y", "Chinese (Mandarin, latin as Pinyin)", piece])
settled()
print(f"spd-say {spd:.1f}", flush=True)
PY
}

results=$x11_dir/speech-results.txt
: > "$results"
for _ in $(seq "$runs"); do
    start_program "$binary" >&2
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    wait_focus "$win" || fail "the main window does not get the focus"
    measure >> "$results" || fail "no sound was written"
    kill "$app"
    wait "$app" 2>/dev/null
done
trap 'stop_speech; stop_x11' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for what in first later spd-say espeak-ng; do
    echo "$what: $(awk -v w="$what" '{ for (i = 1; i < NF; i += 2) if ($i == w) printf " %s", $(i + 1) }' "$results")" >&2
done
column() { awk -v w="$1" '{ for (i = 1; i < NF; i += 2) if ($i == w) print $(i + 1) }' "$results" | median; }
echo "$(column first) $(column later) $(column spd-say) $(column espeak-ng)"
