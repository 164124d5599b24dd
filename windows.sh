#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Builds the reader for 64-bit Windows on this Debian machine and packs it: installs what is
# missing (MinGW-w64, Debian's Qt for its host tools), makes the Qt for Windows once per machine
# if it is not cached yet (scripts/build/build-qt-windows.sh, about 35 minutes on two cores the first
# time), builds Morvasti.exe with the "windows" preset, gathers it with the libraries it needs
# into one folder, a zip and a setup program (Debian's nsis makes it), and prints where they are.
set -eu
cd "$(dirname "$0")"

if ! command -v makensis >/dev/null 2>&1; then
    echo "Installing: nsis"
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq nsis
fi

MORVASTI_QT_WINDOWS=$(./scripts/build/build-qt-windows.sh)
export MORVASTI_QT_WINDOWS

mkdir -p build-windows
cmake --preset windows >build-windows/configure.log 2>&1 || { cat build-windows/configure.log; exit 1; }
cmake --build --preset windows

zip=$(ls build-windows/bundle/Morvasti-*-windows-x64.zip)
setup=$(ls build-windows/bundle/Morvasti-*-windows-x64-setup.exe)
echo
echo "The Windows program: $zip"
echo "(unpack it anywhere on a 64-bit Windows machine and start Morvasti.exe in the folder)"
echo "Its setup program: $setup"
echo "(installs it for the user, or for all users when started as administrator or with /ALLUSERS; /S: silently)"
