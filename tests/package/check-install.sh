#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Installs the build into a staging folder with `cmake --install` and checks what a desktop
# needs from it: the binary, the desktop entry, the AppStream metainfo and the icon at its real
# sizes in the hicolor theme, each accepted by its validator.
#   check-install.sh BUILD_DIR STAGE_DIR VERSION_TEXT (the build's, from the root CMakeLists)
set -eu
build=$1
stage=$2
version=$3
[ -n "$version" ] || { echo "no version text given"; exit 1; }
id=com.example.morvasti.Morvasti
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"

[ -x "$root/bin/Morvasti" ] || fail "no executable usr/bin/Morvasti"
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"

# The icon: each size is the picture at that size, and all are the same picture (a smaller
# rendering of the large one looks like the 32-pixel icon).
small="$root/share/icons/hicolor/32x32/apps/$id.png"
for size in 32 64 256; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$icon" ]; then
        fail "no ${size}x${size} icon"
        continue
    fi
    actual=$(identify -format '%wx%h' "$icon")
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
    if [ "$size" != 32 ] && [ -f "$small" ]; then
        distance=$(convert "$icon" -resize 32x32 png:- |
                   compare -metric RMSE "$small" png:- null: 2>&1 | sed 's/.*(\(.*\)).*/\1/')
        awk -v d="$distance" 'BEGIN { exit !(d < 0.1) }' ||
            fail "the ${size}x${size} icon is not the 32x32 picture (RMSE $distance)"
    fi
done

# The desktop entry.
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    key() { sed -n "s/^$1=//p" "$desktop"; }
    [ "$(key Name)" = "中医Morvasti" ] || fail "Name is '$(key Name)'"
    [ -n "$(key 'Name\[en\]')" ] || fail "no English Name"
    [ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)'"
    [ -x "$root/bin/$(key Exec)" ] || fail "Exec '$(key Exec)' is not the installed binary"
    for category in Education MedicalSoftware; do
        key Categories | tr ';' '\n' | grep -qx "$category" || fail "Categories lack $category"
    done
fi

# The metainfo, alone and together with the desktop entry and icons it refers to.
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects the metainfo"
    appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree fails"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the launchable is not $id.desktop"
    grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "no content rating"
    grep -q '<image>https\?://.*screenshot.png</image>' "$metainfo" || fail "no screenshot"
    # Chinese is the untranslated text, English the translation.
    for tag in summary p; do
        grep -q "<$tag>" "$metainfo" || fail "no Chinese <$tag>"
        grep -q "<$tag xml:lang=\"en\">" "$metainfo" || fail "no English <$tag>"
    done
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "Installed tree in $stage passes every check"
