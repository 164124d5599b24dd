#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Takes docs/screenshot-recite.png (默写 of 四君子汤 with a marked answer, beside the main window)
# and docs/screenshot-recite-summary.png (the summary of that run): the reader under Xvfb and
# openbox, driven by the end-to-end check of the recitation window, which leaves the screen's
# pictures; each cut to the two windows on a plain background.
#   make-recite-screenshots.sh [BUILD_DIR]     (default: build)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
# The version text and colours that the checks compare with, as the build wrote them.
set -a; . "$build/facts.env"; set +a
cmake --build "$build" --target Morvasti >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
MORVASTI_E2E_SHOTS=$shots sh tests/system/recite_e2e.sh "$build/ui/Morvasti" \
    tests/system/read_accessible.py 1600x900
# shellcheck disable=SC2046
set -- $(sed 's/[^0-9 ]//g' "$shots/recite-window.txt")
mx=$1 my=$2 mw=$3 mh=$4 rx=$5 ry=$6 rw=$7 rh=$8
margin=16
left=$(( (mx < rx ? mx : rx) - margin )); top=$(( (my < ry ? my : ry) - margin ))
right=$(( (mx + mw > rx + rw ? mx + mw : rx + rw) + margin ))
bottom=$(( (my + mh > ry + rh ? my + mh : ry + rh) + margin ))
for pair in "recite-window.png screenshot-recite.png" "recite-summary.png screenshot-recite-summary.png"; do
    set -- $pair
    convert -size "$((right - left))x$((bottom - top))" xc:"#d9d4c7" \
        \( "$shots/$1" -crop "${mw}x${mh}+${mx}+${my}" +repage \) -geometry "+$((mx - left))+$((my - top))" -composite \
        \( "$shots/$1" -crop "${rw}x${rh}+${rx}+${ry}" +repage \) -geometry "+$((rx - left))+$((ry - top))" -composite \
        "docs/$2"
    echo "docs/$2: $((right - left)) x $((bottom - top))"
done
