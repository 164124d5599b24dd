#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Gathers the Windows build of the reader into one folder that runs on a machine without Qt, and
# packs it into a zip of the same name:
#   deploy-windows.sh EXE QT_PREFIX OUT_DIR NAME VERSION
# makes OUT_DIR/NAME-VERSION-windows-x64/ and OUT_DIR/NAME-VERSION-windows-x64.zip. The folder
# holds the program, the windows platform plugin, and exactly the libraries that these import
# (found by reading their import tables) from the Qt for Windows and from MinGW's runtime; the
# libraries that Windows itself provides are listed, not copied. Everything is stripped.
set -eu

[ $# -eq 5 ] || { echo "usage: $0 EXE QT_PREFIX OUT_DIR NAME VERSION" >&2; exit 2; }
exe=$1 qt=$2 out=$3 name=$4 version=$5
triple=x86_64-w64-mingw32
objdump=$triple-objdump
strip=$triple-strip
cxx=$triple-g++-posix

for tool in $objdump $strip $cxx cmake; do
    command -v "$tool" >/dev/null 2>&1 || { echo "deploy: $tool is missing" >&2; exit 1; }
done
[ -f "$exe" ] || { echo "deploy: no program at $exe" >&2; exit 1; }
[ -f "$qt/plugins/platforms/qwindows.dll" ] || { echo "deploy: no Qt for Windows at $qt" >&2; exit 1; }

base="$name-$version-windows-x64"
dir="$out/$base"
zip="$out/$base.zip"
rm -rf "$dir" "$zip"
mkdir -p "$dir/platforms"

cp "$exe" "$dir/$name.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"

# Where a library named in an import table comes from: the Qt for Windows, or the compiler's
# runtime (libstdc++, libgcc, winpthreads). Nothing is found for the system's own libraries.
locate() {
    if [ -f "$qt/bin/$1" ]; then
        echo "$qt/bin/$1"
        return
    fi
    found=$($cxx -print-file-name="$1")
    [ "$found" != "$1" ] && [ -f "$found" ] && echo "$found"
    return 0
}

system=""
queue="$dir/$name.exe $dir/platforms/qwindows.dll"
while [ -n "$queue" ]; do
    set -- $queue
    file=$1; shift; queue="$*"
    for dll in $($objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'); do
        [ -f "$dir/$dll" ] && continue
        case " $system " in *" $dll "*) continue ;; esac
        source=$(locate "$dll")
        if [ -n "$source" ]; then
            cp "$source" "$dir/$dll"
            queue="$queue $dir/$dll"
        else
            system="$system $dll"
        fi
    done
done

find "$dir" -type f \( -name '*.exe' -o -name '*.dll' \) -exec "$strip" --strip-unneeded {} +

# Reproducible zip: fixed time stamps, sorted names, paths relative to OUT_DIR.
(cd "$out" && find "$base" -type f | LC_ALL=C sort >"$base.files" &&
    cmake -E tar cf "$base.zip" --format=zip "--mtime=2013-04-02 00:00:00 UTC" --files-from="$base.files" &&
    rm "$base.files")

echo "Windows folder: $dir"
(cd "$dir" && find . -type f | LC_ALL=C sort | while read -r f; do
    printf '  %10s  %s\n' "$(wc -c <"$f")" "${f#./}"
done)
echo "  from Windows itself:$(echo "$system" | tr ' ' '\n' | LC_ALL=C sort -f | tr '\n' ' ')"
echo "Windows zip: $zip ($(wc -c <"$zip") bytes)"
