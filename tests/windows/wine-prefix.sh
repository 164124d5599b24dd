# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# A Wine prefix and HOME of this run's own, for the checks that run Windows programs by hand
# under Wine on the private X session; sourced after tests/system/x11-session.sh:
#   . "$here/wine-prefix.sh"; private_wine_prefix [BASE_PREFIX]
# Sets work (a folder taken away at exit, with the X session and Wine's programs), HOME and the
# prefix inside it, and w, which runs a program there through wine-run.sh. With BASE_PREFIX (the
# build's prefix, made when building), that prefix is copied in: making one takes longer than a
# check.

private_wine_prefix() { # [BASE_PREFIX]
    : "${MORVASTI_WINE64:?MORVASTI_WINE64 is not set}"
    work=$(mktemp -d)
    mkdir "$work/home"
    export HOME="$work/home" MORVASTI_WINEPREFIX="$work/prefix" MORVASTI_WINEPATH=
    # No menu entries written for the shortcuts (winemenubuilder), no Mono, no Gecko.
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
    trap 'w --kill; stop_x11; rm -rf "$work"' EXIT
    if [ $# -gt 0 ] && [ -f "$1/.morvasti-ready" ]; then
        cp -a "$1" "$work/prefix"
    fi
}

w() { sh "$here/wine-run.sh" "$@"; }
