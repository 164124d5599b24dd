#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes docs/screenshot-find.png: the reader under Xvfb and openbox with the find window open
# beside it, listing the hits of 黄芪 (the end-to-end check of the find window leaves the
# screen's picture), cut to the two windows on a plain background.
#   make-find-screenshot.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
# The version text and colours that the checks compare with, as the build wrote them.
set -a; . "$build/facts.env"; set +a
cmake --build "$build" --target Morvasti read_clipboard >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
MORVASTI_E2E_SHOTS=$shots sh tests/system/find_e2e.sh "$build/ui/Morvasti" \
    "$build/tests/system/read_clipboard" 1600x900
# shellcheck disable=SC2046
set -- $(sed 's/[^0-9 ]//g' "$shots/find-window.txt")
mx=$1 my=$2 mw=$3 mh=$4 fx=$5 fy=$6 fw=$7 fh=$8
margin=16
left=$(( (mx < fx ? mx : fx) - margin )); top=$(( (my < fy ? my : fy) - margin ))
right=$(( (mx + mw > fx + fw ? mx + mw : fx + fw) + margin ))
bottom=$(( (my + mh > fy + fh ? my + mh : fy + fh) + margin ))
convert -size "$((right - left))x$((bottom - top))" xc:"#d9d4c7" \
    \( "$shots/find-window.png" -crop "${mw}x${mh}+${mx}+${my}" +repage \) -geometry "+$((mx - left))+$((my - top))" -composite \
    \( "$shots/find-window.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage \) -geometry "+$((fx - left))+$((fy - top))" -composite \
    docs/screenshot-find.png
echo "docs/screenshot-find.png: $((right - left)) x $((bottom - top))"
