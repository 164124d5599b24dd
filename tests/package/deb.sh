#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# The Debian package, in three steps that ctest runs as separate tests:
#   deb.sh build  BUILD_DIR OUT_DIR   makes the package with CPack
#   deb.sh lint   OUT_DIR             checks it with lintian (no error allowed) and its depends
#   deb.sh install OUT_DIR            installs it, starts the installed reader under Xvfb,
#                                     closes it with its own exit button and removes it
#                                     (needs root; exits 77, "skipped", otherwise)
set -eu
step=$1
shift

package_file() {
    set -- "$1"/morvasti_*.deb
    [ -f "$1" ] || { echo "no package in $(dirname "$1"); the build step must run first"; exit 1; }
    echo "$1"
}

case $step in
build)
    build=$1
    out=$2
    rm -rf "$out"
    mkdir -p "$out"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"
    package_file "$out" >/dev/null
    ;;

lint)
    deb=$(package_file "$1")
    # lintian warns that it runs as root, which CI does; the tags are what count.
    lintian --fail-on error --display-info "$deb"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-noto-cjk; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$needed\( \|$\)" ||
            { echo "FAIL: the package does not depend on $needed"; exit 1; }
    done
    recommends=$(dpkg-deb -f "$deb" Recommends)
    echo "Recommends: $recommends"
    for speech in libspeechd2 speech-dispatcher espeak-ng; do
        echo "$recommends" | tr ',' '\n' | grep -q "^ *$speech\( \|$\)" ||
            { echo "FAIL: the package does not recommend $speech"; exit 1; }
        if echo "$depends" | tr ',' '\n' | grep -q "^ *$speech\( \|$\)"; then
            echo "FAIL: the package depends on $speech, which only 朗读 needs"
            exit 1
        fi
    done
    ;;

install)
    deb=$(package_file "$1")
    if [ "$(id -u)" -ne 0 ]; then
        echo "SKIPPED: installing the package needs root (CI runs as root); run ctest as root to include it"
        exit 77
    fi
    if dpkg-query -W -f='${db:Status-Status}' morvasti 2>/dev/null | grep -q installed; then
        echo "SKIPPED: a morvasti package is already installed here; this test leaves it alone"
        exit 77
    fi
    . "$(dirname "$0")/../../scripts/testing/x11-session.sh"
    app=""
    cleanup() {
        [ -z "$app" ] || kill "$app" 2>/dev/null || true
        stop_x11
        if dpkg-query -W morvasti >/dev/null 2>&1; then dpkg --purge morvasti >/dev/null || true; fi
    }
    trap cleanup EXIT
    trap 'exit 1' INT TERM

    dpkg -i "$deb"
    for path in /usr/bin/Morvasti /usr/share/applications/com.example.morvasti.Morvasti.desktop \
                /usr/share/metainfo/com.example.morvasti.Morvasti.metainfo.xml \
                /usr/share/icons/hicolor/32x32/apps/com.example.morvasti.Morvasti.png; do
        [ -e "$path" ] || { echo "FAIL: $path was not installed"; exit 1; }
    done
    if readelf -d /usr/bin/Morvasti | grep -Eq 'R(UN)?PATH'; then
        echo "FAIL: the installed binary carries a run path:"; readelf -d /usr/bin/Morvasti | grep PATH
        exit 1
    fi

    start_x11_session || exit 1
    display=$DISPLAY
    # From the menu's command, in an empty folder with a clean environment: nothing of the build
    # tree can help it start.
    empty=$(mktemp -d)
    (cd "$empty" && exec env -i DISPLAY="$display" PATH=/usr/bin:/bin HOME="$empty" \
        LANG=C.UTF-8 Morvasti) &
    app=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$app" >/dev/null 2>&1 || true
    # Let the window settle (the skin may re-create it), then take the one that stays.
    sleep 1
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | tail -n 1) || true
    [ -n "$window" ] || { echo "FAIL: the installed reader showed no window within 20 s"; exit 1; }
    title=$(xdotool getwindowname "$window")
    echo "window $window: $title"
    [ "$title" = "中医Morvasti${MORVASTI_VERSION_TEXT:?the version text comes from the test}" ] || { echo "FAIL: unexpected caption '$title'"; exit 1; }
    # Focus starts on the exit button, so Enter closes the reader.
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    sleep 0.5
    xdotool key Return
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
        echo "FAIL: the reader did not end after Enter on its exit button"
        exit 1
    fi
    status=0
    wait "$app" || status=$?
    app=""
    rm -rf "$empty"
    [ "$status" -eq 0 ] || { echo "FAIL: the reader ended with status $status"; exit 1; }

    dpkg --purge morvasti
    for path in /usr/bin/Morvasti /usr/share/applications/com.example.morvasti.Morvasti.desktop; do
        [ ! -e "$path" ] || { echo "FAIL: $path is still there after removal"; exit 1; }
    done
    if dpkg-query -W -f='${db:Status-Status}' morvasti 2>/dev/null | grep -q installed; then
        echo "FAIL: dpkg still lists morvasti as installed"; exit 1
    fi
    echo "Installed, ran, closed and removed the package"
    ;;

*)
    echo "usage: deb.sh build|lint|install ..." >&2
    exit 2
    ;;
esac
