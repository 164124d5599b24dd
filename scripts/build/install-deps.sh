#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Installs, from Debian's archive, whatever the build, the reader and the tests need and the
# machine does not have yet. Runs apt only when something is missing; uses sudo when not root.
set -eu

packages="
cmake ninja-build g++ pkgconf python3
qt6-base-dev qt6-qpa-plugins libgl-dev qt6-translations-l10n
libgtest-dev libbenchmark-dev
fonts-noto-cjk
xvfb xauth openbox xdotool x11-utils x11-xserver-utils imagemagick stress-ng
at-spi2-core python3-pyatspi
clang libclang-rt-14-dev llvm-14 valgrind strace dbus-daemon
dpkg-dev file desktop-file-utils appstream lintian binutils-mingw-w64-x86-64
reuse
unicode-data opencc libopencc-data libopencc1.1 libopencc-dev
libspeechd-dev speech-dispatcher espeak-ng sox
"

. "$(dirname "$0")/packages.sh"
# shellcheck disable=SC2086 # one word per package
install_packages $packages
