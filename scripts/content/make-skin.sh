#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Writes the window skin, resources/skin/morvasti.skin: the colours, metrics and pictures of the
# frame, the caption bar and the controls, in the program's own skin format (read by
# skin/SkinTheme.cpp):
#
#   Morvasti skin 1                    first line, exactly
#   colour NAME #rrggbb                one per colour
#   metric NAME INTEGER                one per metric, in logical pixels
#   picture NAME SCALE BASE64-PNG      SCALE 1 or 2; the 2x picture is twice the 1x size
#   sha256 HEX                         last line: SHA-256 of every byte above it
#
# Lines starting with # are comments. The pictures are drawn here: the caption buttons' glyphs
# (alpha masks, tinted when drawn) and a paper grain tile for the caption bar.
#
# Needs ImageMagick 6 (convert), base64 and sha256sum. The output is reproducible.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${SKIN_FILE:-"$here/../../resources/skin/morvasti.skin"}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/make-skin.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

clean="-strip +set date:create +set date:modify -define png:exclude-chunks=date,time"

# Glyphs: drawn at 2x on a 32 x 32 canvas, the 1x reduced from a 4x drawing so both are crisp.
# shellcheck disable=SC2086
glyph() { # name, draw commands at 4x (64 x 64)
    convert -size 64x64 xc:none -fill none -stroke black -strokewidth "$2" -draw "$3" \
        "$tmp/$1-4x.png"
    convert "$tmp/$1-4x.png" -filter box -resize 32x32 $clean "PNG32:$tmp/$1-2.png"
    convert "$tmp/$1-4x.png" -filter box -resize 16x16 $clean "PNG32:$tmp/$1-1.png"
}
# Minimise: one level stroke, on whole pixels at both scales.
convert -size 16x16 xc:none -fill black -draw "rectangle 4,8 11,8" $clean "PNG32:$tmp/minimise-1.png"
convert -size 32x32 xc:none -fill black -draw "rectangle 8,15 23,16" $clean "PNG32:$tmp/minimise-2.png"
# Close: two crossed strokes.
glyph close 5 "line 18,18 46,46 line 46,18 18,46"

# Paper grain: faint, blurred noise over the caption's paper tone; tiles without a seam.
convert -size 128x128 xc:gray50 -seed 11 -attenuate 0.6 +noise Uniform -colorspace Gray \
    -virtual-pixel tile -blur 0x0.7 -auto-level +level 47%,53% "$tmp/grain.png"
convert -size 128x128 xc:'#ece4d2' "$tmp/grain.png" -compose Overlay -composite \
    $clean "PNG24:$tmp/paper-2.png"
convert "$tmp/paper-2.png" -filter box -resize 64x64 $clean "PNG24:$tmp/paper-1.png"

{
    echo "Morvasti skin 1"
    echo "# Paper, ink and cinnabar: a calm skin for a classical reader."
    echo "colour paper #f4eee0"          # window background
    echo "colour paperDeep #ece4d2"      # frame, caption bar, status bar, button face
    echo "colour field #fbf8f1"          # text fields, lists, menus
    echo "colour ink #2a2521"            # text
    echo "colour inkSoft #6e655b"        # secondary text, glyphs of inactive windows
    echo "colour line #c5b89f"           # control borders
    echo "colour frame #8a7d69"          # the window's outer line
    echo "colour accent #9b2d24"         # cinnabar: selection, focus, the current tab
    echo "colour accentText #fff9f1"     # text on the accent
    echo "colour hover #e2d8c3"          # caption buttons and buttons under the pointer
    echo "colour pressed #d6c9ae"        # pressed buttons
    echo "colour disabledText #a89d8c"
    echo "colour scrollGroove #efe8d9"
    echo "colour scrollHandle #bcae95"
    echo "colour scrollHandleHover #978a73"
    echo "metric border 4"               # frame width around the client area
    echo "metric captionHeight 30"
    echo "metric captionButtonWidth 40"
    echo "metric captionFontSize 14"
    echo "metric captionIconSize 16"
    echo "metric captionPadding 8"
    echo "metric radius 2"
    for name in minimise close paper; do
        for scale in 1 2; do
            printf 'picture %s %s %s\n' "$name" "$scale" "$(base64 -w0 "$tmp/$name-$scale.png")"
        done
    done
} >"$tmp/body"
{
    cat "$tmp/body"
    printf 'sha256 %s\n' "$(sha256sum "$tmp/body" | cut -d' ' -f1)"
} >"$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
