#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Makes the picture on the left of the Windows setup program's welcome and finish pages,
# resources/windows/installer-side.bmp (164 x 314, the size those pages show at 100 %; 24-bit
# BMP, as makensis needs): the skin's paper with the program's icon and a cinnabar edge.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
convert -size 164x314 'xc:#f4eee0' \
    \( "$root/resources/images/icon256.png" -resize 128x128 \) -geometry +18+48 -composite \
    -fill '#9b2d24' -draw 'rectangle 158,0 163,313' \
    -alpha off -type TrueColor "BMP3:$root/resources/windows/installer-side.bmp"
echo "$root/resources/windows/installer-side.bmp"
