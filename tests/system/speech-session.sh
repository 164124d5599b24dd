# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# A private speech-dispatcher with its espeak-ng module, whose sound goes to a file: ALSA's file
# plugin over the null device, in a ~/.asoundrc of the dispatcher's own, piped to an appending
# cat (the dispatcher opens the device anew for each piece, and the plugin would truncate its
# file). Sourced by speech_e2e.sh and the speech benchmark:
#   . tests/system/speech-session.sh
#   start_speech DIR   (sets speech_pid, speech_sound and speech_log; exports SPEECHD_ADDRESS)
#   stop_speech        (an orphaned dispatcher also ends 30 s after its last client)
# Exits with 77 (skipped) when speech-dispatcher, its espeak-ng module, espeak-ng or sox is
# missing.

speech_modules=/usr/lib/speech-dispatcher-modules
for tool in speech-dispatcher espeak-ng sox soxi; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$speech_modules/sd_espeak-ng" ] || { echo "skipped: speech-dispatcher's espeak-ng module is not installed"; exit 77; }
speech_pid=""

start_speech() {
    speech_dir=$1
    mkdir -p "$speech_dir/conf" "$speech_dir/home" "$speech_dir/logs"
    cp -r /etc/speech-dispatcher/modules "$speech_dir/conf/"
    speech_sound=$speech_dir/out.raw
    speech_log=$speech_dir/logs/speech-dispatcher.log
    : > "$speech_sound"
    # Level 5 logs the text of each piece as it is queued.
    cat > "$speech_dir/conf/speechd.conf" <<CONF
LogLevel 5
LogDir "$speech_dir/logs"
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
    cat > "$speech_dir/home/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "| cat >> $speech_sound" format "raw" }
ASOUND
    HOME=$speech_dir/home speech-dispatcher -s -t 30 -C "$speech_dir/conf" -m "$speech_modules" \
        -c unix_socket -S "$speech_dir/socket" -L "$speech_dir/logs" -P "$speech_dir/pid" \
        > "$speech_dir/dispatcher.out" 2>&1 &
    speech_pid=$!
    # Up to 30 s: on a loaded machine the dispatcher and its module are slow to start.
    for _ in $(seq 300); do
        [ -S "$speech_dir/socket" ] && break
        kill -0 "$speech_pid" 2>/dev/null || { cat "$speech_dir/dispatcher.out"; return 1; }
        sleep 0.1
    done
    [ -S "$speech_dir/socket" ] || return 1
    export SPEECHD_ADDRESS="unix_socket:$speech_dir/socket"
}

stop_speech() {
    [ -n "$speech_pid" ] && kill "$speech_pid" 2>/dev/null
    speech_pid=""
}
