#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Runs one command inside a private X session (Xvfb with openbox) and returns its status:
#   in-x11.sh COMMAND [ARGUMENTS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../system/x11-session.sh"
start_x11
"$@"
rc=$?
stop_x11
exit $rc
