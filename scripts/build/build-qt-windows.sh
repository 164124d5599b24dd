#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Makes Qt for 64-bit Windows (qtbase: Core, Gui, Widgets and the windows platform plugin) from
# Debian's own source of the Qt the reader is built against on Linux, with Debian's MinGW-w64
# compilers (posix threads). Debian's moc, rcc and uic of the same version are used as the host
# tools. The result is kept outside the tree, under ${MORVASTI_CACHE:-~/.cache/morvasti}, in a
# folder keyed by the source version and the configure options, so only the first run on a
# machine pays for the build (about 35 minutes on two cores); later runs take a second.
#
# Prints the installed prefix as its last line of output (stdout); everything else goes to
# stderr. Each step says what it does; a failing step is named, with the end of its log.
#   scripts/build/build-qt-windows.sh            make it if missing, print the prefix
#   scripts/build/build-qt-windows.sh --prefix   print the prefix it would use, build nothing
#   scripts/build/build-qt-windows.sh --fetch    install what is needed and fetch the source only
# Two runs never make the same Qt at once: the second waits for the first and uses its result.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src_root=$(dirname "$(dirname "$here")")
cache=${MORVASTI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvasti}
jobs=${MORVASTI_JOBS:-$(nproc)}
toolchain_in="$src_root/cmake/mingw-w64-x86_64.cmake"
triple=x86_64-w64-mingw32

say() { echo "[qt-windows $(date +%H:%M:%S)] $*" >&2; }
fail() { echo "[qt-windows] FAILED: $*" >&2; exit 1; }

# step NAME LOG COMMAND...: runs one step with its output in LOG; on failure names the step and
# shows the end of the log.
step() {
    name=$1; log=$2; shift 2
    say "$name (log: $log)"
    if ! "$@" >"$log" 2>&1; then
        echo "[qt-windows] FAILED at step: $name" >&2
        echo "--- last lines of $log" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The configure options. Any change here makes a new cache key, hence a new build. Without
# direct2d, Qt 6.4 leaves the DirectWrite font database out of QtGui while the windows plugin
# still links it under directwrite3: both go (the plugin's default GDI font database stays).
qt_options="-release -opensource -confirm-license -xplatform win32-g++
-nomake examples -nomake tests
-qt-host-path /usr -no-pkg-config
-qt-freetype -qt-harfbuzz -qt-libpng -qt-libjpeg -qt-zlib -qt-pcre
-no-fontconfig -no-dbus -no-opengl
-no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
-no-feature-tabletevent -no-feature-testlib -no-feature-xml -no-feature-direct2d
-no-feature-directwrite3"
qt_cmake_options="-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake"

# --- What is needed to build: the cross compilers, Debian's Qt (host tools, same version), the
# source unpacker, and Qt's catalogues (the program compiles in the Chinese one).
. "$here/packages.sh"
need=$(missing_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
       binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools qt6-translations-l10n cmake \
       ninja-build dpkg-dev perl python3)
if [ "${1:-}" != --prefix ] && [ -n "$need" ]; then
    say "installing: $need"
    as_root apt-get update -qq || fail "apt-get update"
    mkdir -p "$cache"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        $need >"$cache/apt-install.log" 2>&1 || { tail -n 20 "$cache/apt-install.log" >&2; fail "apt-get install $need"; }
fi

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$qt_version" ] || fail "qt6-base-dev is not installed (its version picks the source)"
upstream=${qt_version%%+*}
upstream=${upstream%%-*}
compiler=$($triple-g++-posix -dumpversion 2>/dev/null || echo none)
# The toolchain file counts without its comments, so a changed header does not force a rebuild.
toolchain_sum=$(grep -v '^[[:space:]]*#' "$toolchain_in" | sha256sum | cut -c1-16)
key=$(printf '%s\n%s\n%s\n%s\n%s\n' "$qt_version" "$qt_options" "$qt_cmake_options" \
      "$compiler" "$toolchain_sum" | sha256sum | cut -c1-12)
prefix="$cache/qt-$upstream-win64-mingw-$key"

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi

if [ -f "$prefix/.complete" ]; then
    say "cached: $prefix (Qt $qt_version for Windows)"
    echo "$prefix"
    exit 0
fi

work="$cache/work-$key"
mkdir -p "$work"
exec 9>"$cache/qt-$key.lock"
if ! flock -n 9; then
    say "another run is making this Qt (log: $work/build.log); waiting for it"
    flock 9
    if [ -f "$prefix/.complete" ]; then
        say "made by the other run: $prefix"
        echo "$prefix"
        exit 0
    fi
fi

say "no cached Qt for Windows under $prefix: building it once for this machine"
say "Qt source $qt_version, MinGW-w64 g++ $compiler (posix), $jobs jobs"
started=$(date +%s)

# --- The source, from Debian's archive. apt-get source needs a deb-src entry for the same
# archive the packages come from; add one next to the deb entries when there is none.
srcdir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
if [ -z "$srcdir" ] || [ ! -f "$srcdir/.unpacked" ]; then
    [ -n "$srcdir" ] && rm -rf "$srcdir"
    if ! grep -rqs -e '^deb-src' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            list=/etc/apt/sources.list.d/morvasti-deb-src.sources
            say "adding deb-src entries for the configured archive ($list)"
            sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                | as_root tee "$list" >/dev/null || fail "writing $list"
        elif [ -f /etc/apt/sources.list ]; then
            list=/etc/apt/sources.list.d/morvasti-deb-src.list
            say "adding deb-src entries for the configured archive ($list)"
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
                | as_root tee "$list" >/dev/null || fail "writing $list"
        else
            fail "no apt source list found to derive a deb-src entry from"
        fi
        step "apt-get update (with deb-src)" "$work/apt-update.log" as_root apt-get update
    fi
    step "apt-get source qt6-base=$qt_version" "$work/apt-source.log" \
        sh -c "cd '$work' && apt-get source 'qt6-base=$qt_version'"
    srcdir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$srcdir" ] && [ -x "$srcdir/configure" ] || fail "unpacked source not found in $work"
    touch "$srcdir/.unpacked"
fi
say "source: $srcdir"
if [ "${1:-}" = --fetch ]; then
    say "source ready; the build itself is left to a later run"
    exit 0
fi

# The toolchain file goes with the installed Qt (whose own toolchain file loads it from there),
# so that Qt does not depend on where this tree is.
# (Copied only when changed: a newer copy would make a resumed build configure again.)
mkdir -p "$prefix"
cmp -s "$toolchain_in" "$prefix/mingw-w64-x86_64.cmake" ||
    cp "$toolchain_in" "$prefix/mingw-w64-x86_64.cmake"

# A build that was interrupted goes on where it stopped: its folder is kept until the install
# is complete, and configure runs only once for it.
build="$work/build"
if [ ! -f "$build/.configured" ]; then
    rm -rf "$build"
    mkdir -p "$build"
    # shellcheck disable=SC2086
    step "configure qtbase for win32-g++" "$work/configure.log" \
        sh -c "cd '$build' && '$srcdir/configure' -prefix '$prefix' $(echo $qt_options) -- \
            -DCMAKE_TOOLCHAIN_FILE='$prefix/mingw-w64-x86_64.cmake' $qt_cmake_options"
    touch "$build/.configured"
else
    say "resuming the build in $build"
fi
grep -E 'Qt Widgets|DirectWrite|Windows Platform|FreeType|HarfBuzz' "$build/config.summary" 2>/dev/null \
    | sed 's/^/    /' >&2 || true

step "build (ninja -j$jobs; the long part, ~35 min on two cores)" "$work/build.log" \
    cmake --build "$build" --parallel "$jobs"
step "install into $prefix" "$work/install.log" cmake --install "$build"

for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll \
         lib/cmake/Qt6/qt.toolchain.cmake; do
    [ -f "$prefix/$f" ] || fail "the installed Qt lacks $f"
done
printf 'source %s\noptions %s %s\ncompiler %s\nbuilt %s in %s s\n' "$qt_version" \
    "$(echo $qt_options)" "$qt_cmake_options" "$compiler" "$(date -u +%FT%TZ)" \
    "$(( $(date +%s) - started ))" >"$prefix/.complete"
rm -rf "$build"
say "done in $(( ($(date +%s) - started) / 60 )) min $(( ($(date +%s) - started) % 60 )) s: $prefix"
echo "$prefix"
