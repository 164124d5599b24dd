#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# 朗读's latency: from the command (Ctrl+L, typed into the real reader under Xvfb, the first 朗读
# of a fresh start, the engine made then) to the first sound written, against espeak-ng
# speaking the same first piece itself (started, to its first sound written) through the same
# private speech-dispatcher's sound file set-up, interleaved, RUNS times each.
#   bench/speech_latency.sh BINARY [RUNS]
# Prints the two medians in milliseconds: reader espeak-ng.
set -u
binary=$1
runs=${2:-5}
# The end-to-end checks' helpers, which find the project's scripts from their own folder.
here=$(cd "$(dirname "$0")/../tests/system" && pwd)
. "$here/speech-session.sh"
. "$here/x11-session.sh"
start_x11 >&2
private_runtime_dir
start_speech "$x11_dir/speech" >&2 || fail "speech-dispatcher did not start"
trap 'stop_speech; stop_x11' EXIT

# Runs the command in $2.. and prints the milliseconds until the file $1 grows.
first_sound() {
    python3 - "$@" <<'PY'
import os, subprocess, sys, time
path, command = sys.argv[1], sys.argv[2:]
size = os.path.getsize(path)
start = time.monotonic()
process = subprocess.Popen(command)
while os.path.getsize(path) == size:
    if time.monotonic() - start > 120:
        sys.exit("no sound within 120 s")
    time.sleep(0.0005)
print(f"{(time.monotonic() - start) * 1000:.1f}")
process.wait()
PY
}

reader=""
direct=""
for _ in $(seq "$runs"); do
    start_program "$binary" >&2
    xdotool windowactivate --sync "$win" 2>/dev/null || true
    wait_focus "$win" || fail "the main window does not get the focus"
    reader="$reader $(first_sound "$speech_sound" xdotool key ctrl+l)"
    kill "$app"
    wait "$app" 2>/dev/null
    direct="$direct $(HOME=$speech_dir/home first_sound "$speech_sound" espeak-ng -v cmn-latn-pinyin "si4 jun1 zi3 tang1")"
done
trap 'stop_speech; stop_x11' EXIT
median() { echo "$@" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "reader:$reader" >&2
echo "espeak-ng:$direct" >&2
echo "$(median $reader) $(median $direct)"
