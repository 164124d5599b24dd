#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Makes the Windows setup program from the deployed folder, with Debian's makensis:
#   make-installer.sh FOLDER VERSION FILEVERSION PUBLISHER SETUP.exe
# FOLDER is what scripts/build/deploy-windows.sh made (the zip's one folder); the setup program
# installs exactly its files and its uninstaller deletes exactly those (resources/windows/
# installer.nsi). The licence page shows LICENSES/MIT.txt and LICENSES/CC0-1.0.txt.
set -eu

[ $# -eq 5 ] || { echo "usage: $0 FOLDER VERSION FILEVERSION PUBLISHER SETUP.exe" >&2; exit 2; }
dir=$1 version=$2 fileversion=$3 publisher=$4 out=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v makensis >/dev/null 2>&1 || { echo "make-installer: makensis is missing (apt-get install nsis)" >&2; exit 1; }
[ -f "$dir/Morvasti.exe" ] || { echo "make-installer: no Morvasti.exe in $dir" >&2; exit 1; }
dir=$(cd "$dir" && pwd)
case $out in /*) ;; *) out="$(pwd)/$out" ;; esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The lists: one File line per file of the folder under the SetOutPath of its own folder, and
# one Delete line per file, then the folders below the top one, deepest first.
(cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
awk -v src="$dir" '
    { d = $0; if (sub(/\/[^\/]*$/, "", d) == 0) d = ""
      if (NR == 1 || d != last) {
          w = d; gsub(/\//, "\\", w)
          print "SetOutPath \"$INSTDIR" (w == "" ? "" : "\\" w) "\""
          last = d
      }
      print "File \"" src "/" $0 "\"" }' "$work/files" >"$work/install.nsh"
{
    sed 's|/|\\|g; s|.*|Delete "$INSTDIR\\&"|' "$work/files"
    (cd "$dir" && find . -mindepth 1 -type d | sed 's|^\./||' | awk -F/ '{ print NF "\t" $0 }' |
        LC_ALL=C sort -rn | cut -f2- | sed 's|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|')
} >"$work/uninstall.nsh"

# The licence page: a line in Chinese, then both licence texts (UTF-8 with its byte order mark,
# which makensis reads as Unicode).
{
    printf '\357\273\277'
    printf '本程序的代码以 MIT 许可证发布；所载方歌的录文与注音以 CC0 1.0 献给公有领域。\r\n\r\n'
    printf '==== MIT ====\r\n\r\n'
    sed 's/$/\r/' "$root/LICENSES/MIT.txt"
    printf '\r\n==== CC0 1.0 ====\r\n\r\n'
    sed 's/$/\r/' "$root/LICENSES/CC0-1.0.txt"
} >"$work/licence.txt"

mkdir -p "$(dirname "$out")"
makensis -V2 -INPUTCHARSET UTF8 -NOCD \
    "-DVERSION=$version" "-DFILEVERSION=$fileversion" "-DPUBLISHER=$publisher" \
    "-DICON=$root/resources/windows/app.ico" "-DSIDE=$root/resources/windows/installer-side.bmp" \
    "-DLICENCE=$work/licence.txt" "-DLISTS=$work" \
    "-DOUTFILE=$out" "$root/resources/windows/installer.nsi"
echo "Windows setup program: $out ($(wc -c <"$out") bytes, $(wc -l <"$work/files") files)"
