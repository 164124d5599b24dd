#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Runs one program of the Windows build under Debian's wine64: ctest's emulator for every test
# program of the cross build (CMAKE_CROSSCOMPILING_EMULATOR), and the end-to-end checks' way of
# starting the reader.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The Wine prefix is the build's own (MORVASTI_WINEPREFIX, made on first use, once, under a
# lock), never the user's. MinGW's runtime libraries and the Qt for Windows are on Wine's PATH
# (MORVASTI_WINEPATH), so programs that are not deployed still start. Wine writes CR LF for the
# program's text output; the CRs are taken out here, so ctest and gtest_discover_tests read
# plain lines. The exit status is the program's.
set -u

wine=${MORVASTI_WINE64:-}
if [ -z "$wine" ]; then
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)"; do
        [ -n "$candidate" ] && [ -x "$candidate" ] && { wine=$candidate; break; }
    done
fi
[ -n "$wine" ] || { echo "wine-run: wine64 is not installed" >&2; exit 1; }

: "${MORVASTI_WINEPREFIX:?wine-run: MORVASTI_WINEPREFIX is not set}"
export WINEPREFIX="$MORVASTI_WINEPREFIX"
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs .NET or the HTML engine, and Wine would offer to fetch them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ "${1:-}" = --kill ]; then
    "$(dirname "$wine")/wineserver" -k 2>/dev/null
    exit 0
fi
if [ -n "${MORVASTI_WINEPATH:-}" ]; then export WINEPATH="$MORVASTI_WINEPATH"; else unset WINEPATH; fi

if [ ! -f "$WINEPREFIX/.morvasti-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.morvasti-ready" ]; then
            echo "wine-run: making the Wine prefix $WINEPREFIX" >&2
            "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
            "$wine" wineboot.exe -i >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log" >&2; exit 1; }
            "$(dirname "$wine")/wineserver" -w
            touch "$WINEPREFIX/.morvasti-ready"
        fi
    ) 9>"$WINEPREFIX.lock" || { echo "wine-run: the Wine prefix could not be made" >&2; exit 1; }
fi

[ "${1:-}" = --prepare ] && exit 0

# Wine's own background processes (services, the desktop) start with the first program and
# would hold its output open until Wine shuts down, seconds after the program has ended. So
# the server is started here, kept for a minute after the last program, and those processes
# are started by a program of no output; the programs after it end when they end.
if "$(dirname "$wine")/wineserver" -p60 </dev/null >/dev/null 2>&1; then
    "$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1
fi

status_file=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
{ "$wine" "$@"; echo $? >"$status_file"; } | tr -d '\r'
status=$(cat "$status_file")
rm -f "$status_file"
exit "${status:-1}"
