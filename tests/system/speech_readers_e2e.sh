#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The program's one reader of the system's speech engine speaking for two speakers in turn
# (two_speech_readers), through a private speech-dispatcher with its espeak-ng module
# (speech-session.sh): each reading heard to its end and reported to its own speaker, and one
# begun during the other's ending that one and heard whole.
#   speech_readers_e2e.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/speech-session.sh"
dir=$(mktemp -d)
trap 'stop_speech; rm -rf "$dir"' EXIT
start_speech "$dir" || { echo "FAIL: speech-dispatcher did not start"; exit 1; }
"$program" || { echo "FAIL: a speaker was not told of the end of its reading"; exit 1; }
echo "PASS: both speakers heard every piece of their readings, the one taken over ended"
