#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# 朗读 of the real reader under Xvfb and openbox, heard through a private speech-dispatcher
# with its espeak-ng module whose sound goes to a file (speech-session.sh): Ctrl+L on the verse pane
# at the start reads 四君子汤, its name and its six half lines. Then the file must hold speech
# (sox: not silent, and as long as 42 syllables and a name take, 3 to 30 s), and the engine
# must have been handed the readings (the dispatcher's log: 白术's 术 as zhu2 in 参术, and no
# Han character at all).
#   speech_e2e.sh BINARY
# With MORVASTI_E2E_SHOTS set to a folder, the sound (speech.wav) and what the engine was
# handed (speech-input.txt) are left there.
set -u
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/speech-session.sh"
. "$here/x11-session.sh"

start_x11
private_runtime_dir
speech=$x11_dir/speech
start_speech "$speech" || fail "speech-dispatcher did not start"
log=$speech_log

start_program "$binary"
trap 'kill "$app" 2>/dev/null; stop_speech; stop_x11' EXIT
xdotool windowactivate --sync "$win" 2>/dev/null || true
wait_focus "$win" || fail "the main window does not get the focus"
xdotool key ctrl+l

# The last half line handed to the engine, then its end of speech.
last="huo4 jia1 xiang1 sha1 wei4 han2 shi3"
for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || fail "the program ended"
    grep -q "Queueing message |$last|" "$log" 2>/dev/null && break
    sleep 0.1
done
grep -q "Queueing message |$last|" "$log" || fail "the engine was never handed the last half line ($last)"
ends() { grep -c "playback thread reporting end" "$log" 2>/dev/null; }
for _ in $(seq 300); do
    [ "$(ends)" -ge 7 ] && break
    sleep 0.1
done
[ "$(ends)" -ge 7 ] || fail "the engine did not finish speaking seven pieces ($(ends))"

# What the engine was handed: the readings, in the order read, and not one Han character.
sed -n 's/.*Queueing message |\(.*\)| with priority.*/\1/p' "$log" > "$speech/input.txt"
cat "$speech/input.txt"
[ "$(head -n 1 "$speech/input.txt")" = "si4 jun1 zi3 tang1" ] || fail "the name was not read first as si4 jun1 zi3 tang1"
grep -qx "shen1 zhu2 fu2 ling2 gan1 cao3 bi3" "$speech/input.txt" || fail "参术 was not handed as shen1 zhu2"
[ "$(wc -l < "$speech/input.txt")" -eq 7 ] || fail "not seven pieces handed to the engine"
if grep -q -P '[\x{4e00}-\x{9fff}]' "$speech/input.txt"; then fail "characters were handed to the engine"; fi
# The voice that reads tone-numbered pinyin, chosen by its name.
grep -i -q 'SYNTHESIS_VOICE.*pinyin' "$log" || fail "the engine was not set to a pinyin voice"

# What was heard: 22050 Hz, 16-bit mono from espeak-ng.
raw=$speech_sound
[ -s "$raw" ] || fail "no sound was written"
sox -t raw -r 22050 -e signed -b 16 -c 1 "$raw" "$speech/speech.wav"
seconds=$(soxi -D "$speech/speech.wav")
peak=$(sox "$speech/speech.wav" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
rms=$(sox "$speech/speech.wav" -n stat 2>&1 | sed -n 's/^RMS *amplitude: *//p')
echo "sound: $seconds s, peak $peak, RMS $rms"
awk -v s="$seconds" 'BEGIN { exit !(s >= 3 && s <= 30) }' || fail "the sound lasts $seconds s, not what 46 syllables take"
awk -v p="$peak" -v r="$rms" 'BEGIN { exit !(p >= 0.1 && r >= 0.01) }' || fail "the sound is silent (peak $peak, RMS $rms)"
if [ -n "${MORVASTI_E2E_SHOTS:-}" ]; then
    mkdir -p "$MORVASTI_E2E_SHOTS"
    cp "$speech/speech.wav" "$MORVASTI_E2E_SHOTS/speech.wav"
    cp "$speech/input.txt" "$MORVASTI_E2E_SHOTS/speech-input.txt"
fi
echo "PASS: 朗读 of 四君子汤 handed the engine its readings, $seconds s of speech"
