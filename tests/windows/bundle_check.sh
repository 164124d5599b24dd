#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The deployed Windows folder and its zip: exactly the program, the windows platform plugin,
# the three Qt libraries and MinGW's three runtime libraries; every library that any of them
# imports is either in the folder or one that Windows itself provides (here: Wine's system32,
# or an API set name that the loader resolves);
# the program is a GUI program carrying its icon, manifest and version resource; the zip holds
# the same files.
#   bundle_check.sh FOLDER WINEPREFIX WINE_RUN
set -u
dir=$1 prefix=$2 wine_run=$3
objdump=x86_64-w64-mingw32-objdump
fail() { echo "FAIL: $*"; exit 1; }

[ -d "$dir" ] || fail "no deployed folder at $dir (build the target windows_bundle)"
expected="Morvasti.exe
Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll"
actual=$(cd "$dir" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the folder holds:
$actual"

zip="$dir.zip"
[ -f "$zip" ] || fail "no zip at $zip"
listed=$(cmake -E tar tf "$zip" | grep -v '/$' | sed "s|^$(basename "$dir")/||" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds:
$listed"

# Wine's prefix is made on first use; its system32 stands for what Windows provides.
[ -d "$prefix/drive_c/windows/system32" ] || "$wine_run" cmd.exe /c exit 0 >/dev/null 2>&1
system32="$prefix/drive_c/windows/system32"
[ -d "$system32" ] || fail "no Wine prefix at $prefix"
for file in $expected; do
    for dll in $($objdump -p "$dir/$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'); do
        [ -f "$dir/$dll" ] && continue
        # API set names (api-ms-win-*, ext-ms-*) are resolved by the Windows loader itself.
        case "$dll" in api-ms-win-*|API-MS-WIN-*|ext-ms-*|EXT-MS-*) continue ;; esac
        found=$(find "$system32" -maxdepth 1 -iname "$dll" | head -n 1)
        [ -n "$found" ] || fail "$file imports $dll, which is neither in the folder nor part of Windows"
    done
done

headers=$($objdump -p "$dir/Morvasti.exe")
echo "$headers" | grep -q 'Subsystem.*Windows GUI' || fail "Morvasti.exe is not a GUI program"
$objdump -h "$dir/Morvasti.exe" | grep -q '\.rsrc' || fail "Morvasti.exe has no resources"
grep -q 'asInvoker' "$dir/Morvasti.exe" || fail "Morvasti.exe lacks its manifest"
python3 -c 'import sys; sys.exit("FileVersion".encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
    "$dir/Morvasti.exe" || fail "Morvasti.exe lacks its version resource"
echo "Windows folder: ok ($(du -sk "$dir" | cut -f1) KiB, zip $(wc -c <"$zip") bytes)"
