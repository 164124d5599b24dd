#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The third pass of ./test.sh: the Windows build, cross-built with MinGW-w64 against the Qt for
# Windows (made by scripts/build/build-qt-windows.sh on the first run on a machine, cached after
# that), with its tests run under Wine through ctest: the core tests, the fonts, the deployed
# folder, and the deployed program on Xvfb with openbox.
#   scripts/testing/test-windows.sh           the pass itself
#   scripts/testing/test-windows.sh --start   installs what the pass needs and, when the Qt for Windows
#                                     is not cached yet, starts making it in the background at
#                                     the lowest priority (./test.sh does this first, so the
#                                     build uses what the Linux passes leave of the processors;
#                                     the pass waits for it)
set -eu
cd "$(dirname "$0")/../.."

. scripts/build/packages.sh
install_packages qt6-translations-l10n wine64 googletest xvfb xauth openbox xdotool x11-utils \
    imagemagick fonts-noto-cjk python3 nsis

if [ "${1:-}" = --start ]; then
    ./scripts/build/build-qt-windows.sh --fetch >/dev/null
    if [ ! -f "$(./scripts/build/build-qt-windows.sh --prefix)/.complete" ]; then
        mkdir -p build-windows-test
        echo "Making the Qt for Windows in the background (log: build-windows-test/qt-windows.log)"
        nohup nice -n 19 ./scripts/build/build-qt-windows.sh >build-windows-test/qt-windows.log 2>&1 &
    fi
    exit 0
fi

MORVASTI_QT_WINDOWS=$(./scripts/build/build-qt-windows.sh)
export MORVASTI_QT_WINDOWS

cmake --preset windows-test
cmake --build --preset windows-test
ctest --preset windows-test
scripts/testing/repeat-e2e.sh -n 2 build-windows-test
