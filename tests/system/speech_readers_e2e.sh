#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Two readers of the system's speech engine in one program (two_speech_readers), through a private
# speech-dispatcher with its espeak-ng module (speech-session.sh): each must be told of the end
# of its own pieces, whichever of their engines was made last.
#   speech_readers_e2e.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/speech-session.sh"
dir=$(mktemp -d)
trap 'stop_speech; rm -rf "$dir"' EXIT
start_speech "$dir" || { echo "FAIL: speech-dispatcher did not start"; exit 1; }
"$program" || { echo "FAIL: a reader was not told of the end of its pieces"; exit 1; }
echo "PASS: both readers heard every piece to its end"
