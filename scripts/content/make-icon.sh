#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Draws the application icon, a ripe persimmon with its calyx, stem and a
# leaf, and writes it in every size the program ships:
#
#   resources/images/icon32.png    32 x 32,  8-bit palette (PNG8)
#   resources/images/icon64.png    64 x 64,  8-bit palette (PNG8)
#   resources/images/icon256.png  256 x 256, RGBA (PNG32)
#   resources/windows/app.ico     32 and 64 px 8-bit images, 256 px PNG
#
# The picture is drawn once on a 1024 x 1024 canvas and every size is
# reduced from that master, so all sizes show the same picture.
#
# Needs ImageMagick 6 (convert, identify) only.  The output is
# reproducible: no timestamps or other volatile chunks are written.

# Option lists and measurements below are split into words on purpose.
# shellcheck disable=SC2046
set -eu

here=$(cd "$(dirname "$0")" && pwd)
img_dir=${IMAGES_DIR:-"$here/../../resources/images"}
win_dir=${WINDOWS_DIR:-"$here/../../resources/windows"}

mkdir -p "$img_dir" "$win_dir"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/make-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

# Options that keep a written PNG free of timestamps and metadata.
clean() {
    printf '%s\n' -strip +set date:create +set date:modify \
        -define png:exclude-chunks=date,time
}

N=1024                          # master canvas size

# --- Shapes (master coordinates) -------------------------------------------

# Fruit: wider than tall, broad shoulders, a shallow dip under the calyx.
BODY='M 512 318
      C 700 284, 902 344, 910 572
      C 918 800, 724 944, 512 944
      C 300 944, 106 800, 114 572
      C 122 344, 324 284, 512 318 Z'

# Calyx: four broad sepals round the stem, seen a little from above.
SEPALS='M 512 318 C 450 250, 320 240, 256 296 C 248 310, 262 324, 278 328 C 362 360, 452 362, 512 318 Z
        M 512 318 C 574 250, 704 240, 768 296 C 776 310, 762 324, 746 328 C 662 360, 572 362, 512 318 Z
        M 512 318 C 466 344, 398 384, 370 442 C 366 456, 378 464, 392 462 C 462 444, 506 392, 512 318 Z
        M 512 318 C 558 344, 626 384, 654 442 C 658 456, 646 464, 632 462 C 562 444, 518 392, 512 318 Z'

# Short woody stem, rising a little to the right.
STEM='M 512 322 C 512 280, 518 240, 532 196'

# Leaf springing from the stem towards the upper right.
LEAF='M 528 206
      C 600 88, 768 50, 900 84
      C 830 196, 680 272, 528 206 Z'
LEAF_RIB='M 536 202 Q 700 136, 884 90'

# --- Master ------------------------------------------------------------------

# Body: a radial gradient lit from the upper left, cut to the fruit's shape.
convert -size "${N}x${N}" xc:black -fill white -draw "path '$BODY'" -alpha off \
    "$tmp/body-mask.png"
convert -size "${N}x${N}" xc:none \
    \( -size 1300x1300 radial-gradient:'#ffb347'-'#b8360a' \) \
    -geometry -250-170 -composite \
    "$tmp/body-mask.png" -compose CopyOpacity -composite \
    "$tmp/body.png"

# Faint creases where the lobes meet, and a soft highlight; both kept
# inside the fruit.
convert -size "${N}x${N}" xc:none -fill none \
    -stroke '#8f2d08' -strokewidth 30 \
    -draw "path 'M 410 360 C 346 480, 336 700, 384 870'" \
    -draw "path 'M 614 360 C 678 480, 688 700, 640 870'" \
    -channel A -evaluate multiply 0.25 +channel -blur 0x22 \
    "$tmp/creases.png"
convert -size "${N}x${N}" xc:none -fill 'rgba(255,255,255,0.6)' \
    -draw "translate 330,480 rotate -35 ellipse 0,0 100,56 0,360" \
    -blur 0x30 "$tmp/shine.png"
convert "$tmp/body.png" \
    "$tmp/creases.png" -compose Over -composite \
    "$tmp/shine.png" -compose Over -composite \
    "$tmp/body-mask.png" -compose CopyOpacity -composite \
    "$tmp/body-lit.png"

# Dark rim so the fruit holds its edge on light and dark backgrounds.
convert "$tmp/body-lit.png" -fill none -stroke '#7a2606' -strokewidth 16 \
    -draw "path '$BODY'" "$tmp/fruit.png"

# Sepals: green, lighter towards the top, with a dark edge.
convert -size "${N}x${N}" xc:black -fill white -draw "path '$SEPALS'" -alpha off \
    "$tmp/sepal-mask.png"
convert -size "${N}x${N}" gradient:'#8cc63f'-'#33590f' \
    "$tmp/sepal-mask.png" -compose CopyOpacity -composite \
    -compose Over -fill none -stroke '#1f3a08' -strokewidth 10 \
    -draw "path '$SEPALS'" "$tmp/sepals.png"

# Leaf: green gradient along its length, dark edge, pale midrib.
convert -size "${N}x${N}" xc:black -fill white -draw "path '$LEAF'" -alpha off \
    "$tmp/leaf-mask.png"
convert -size "${N}x${N}" -define gradient:angle=60 \
    gradient:'#7dbb2e'-'#2f5a0e' \
    "$tmp/leaf-mask.png" -compose CopyOpacity -composite \
    -compose Over -fill none \
    -stroke '#1f3a08' -strokewidth 10 -draw "path '$LEAF'" \
    -stroke '#c3e38a' -strokewidth 9 -draw "path '$LEAF_RIB'" \
    "$tmp/leaf.png"

# Stem, drawn over the calyx, with a round boss where it meets it.
convert -size "${N}x${N}" xc:none -fill none \
    -stroke '#3b2410' -strokewidth 46 -draw "stroke-linecap round path '$STEM'" \
    -stroke '#6b4423' -strokewidth 26 -draw "stroke-linecap round path '$STEM'" \
    -stroke none -fill '#3b2410' -draw "circle 512,322 512,292" \
    "$tmp/stem.png"

convert -size "${N}x${N}" xc:none \
    "$tmp/fruit.png" -composite \
    "$tmp/leaf.png" -composite \
    "$tmp/sepals.png" -composite \
    "$tmp/stem.png" -composite \
    "$tmp/master.png"

# --- Sizes -------------------------------------------------------------------

# reduce SIZE OUTFILE: the master reduced to SIZE x SIZE, full colour.
reduce() {
    convert "$tmp/master.png" -filter Lanczos -resize "${1}x${1}" \
        -background none -gravity center -extent "${1}x${1}" "$2"
}

reduce 256 "$tmp/icon256.png"
reduce 64 "$tmp/icon64.png"
reduce 32 "$tmp/icon32.png"

# One pass writes the PNGs and the icon file from the same images in
# memory, so the icon file's entries are pixel for pixel the pictures in
# icon32.png, icon64.png and icon256.png.
#
# The 8-bit images carry only on/off transparency (PNG8, and the 8-bit
# bitmaps inside the icon file): cut the soft edge at half coverage here
# rather than leave it to the encoders, and choose the palette without
# dithering so flat areas stay flat.  Kept as a palette image, each goes
# into the icon file as an 8-bit bitmap; the 256 px picture goes in as PNG.
# Fully transparent pixels are cleared to transparent black throughout.
palette() {
    printf '%s\n' -channel A -threshold 50% +channel \
        -background none -alpha background +dither -colors 255
}

convert \
    \( "$tmp/icon32.png" $(palette) $(clean) -write "PNG8:$img_dir/icon32.png" \) \
    \( "$tmp/icon64.png" $(palette) $(clean) -write "PNG8:$img_dir/icon64.png" \) \
    \( "$tmp/icon256.png" -depth 8 -background none -alpha background $(clean) \
        -write "PNG32:$img_dir/icon256.png" \) \
    $(clean) "ICO:$win_dir/app.ico"

# Check what the encoders made of it: palette PNGs, and icon entries of
# 8, 8 and 32 bits per pixel (the last being the PNG-compressed 256 px one).
for size in 32 64; do
    type=$(identify -format '%[png:IHDR.color_type]' "$img_dir/icon$size.png")
    case $type in
        3*) ;;
        *)  echo "make-icon: icon$size.png is not a palette PNG ($type)" >&2
            exit 1 ;;
    esac
done
bits=$(for entry in 0 1 2; do
    od -A n -t u2 -j $((6 + 16 * entry + 6)) -N 2 "$win_dir/app.ico"
done | tr -s ' \n' ' ')
if [ "$bits" != " 8 8 32 " ]; then
    echo "make-icon: unexpected app.ico entry depths:$bits" >&2
    exit 1
fi

identify "$img_dir/icon32.png" "$img_dir/icon64.png" "$img_dir/icon256.png" \
    "$win_dir/app.ico"
