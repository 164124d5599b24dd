#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Renders the title banner shown at the top of the reader window.
#
#   resources/images/banner.png     566 x 72
#   resources/images/banner@2x.png 1132 x 144  (rendered at double size, not scaled)
#
# Black lettering on opaque white, PNG32.  Left: "中医Morvasti" in the Kai
# brush face (the Latin letters come from the same face).  Right: a short
# attribution line, dynasty and editorial role only.
#
# Needs ImageMagick 6 (convert, identify) and fonts-arphic-gkai00mp.  The
# output is reproducible: no timestamps or other volatile chunks are written.

# Option lists and measurements below are split into words on purpose.
# shellcheck disable=SC2046
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out_dir=${OUT_DIR:-"$here/../../resources/images"}

KAI=${KAI_FONT:-/usr/share/fonts/truetype/arphic-gkai00mp/gkai00mp.ttf}

if [ ! -r "$KAI" ]; then
    echo "make-banner: Kai font not found: $KAI" >&2
    exit 1
fi

mkdir -p "$out_dir"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/make-banner.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
trap 'exit 1' INT TERM

# Options that keep a written PNG free of timestamps and metadata.
clean() {
    printf '%s\n' -strip +set date:create +set date:modify \
        -define png:exclude-chunks=date,time
}

# ink_box FILE -> "W H X Y" of the non-white area of FILE.
ink_box() {
    convert "$1" -format '%@' info: | sed 's/[x+]/ /g'
}

# set_line POINTSIZE KERNING LATIN_STROKE OUTFILE TEXT [GAP TEXT]...
#
# Sets a line from pieces.  Every piece is rendered as its own label at the
# same point size, so all pieces share one height and one baseline; each is
# cut to its ink left and right, and the pieces are joined with GAP pixels
# of white between them.  This gives even spacing where the face's fixed
# full-width advances would leave holes (brackets, the monospaced Latin).
# Pieces made only of Latin letters get an outline of LATIN_STROKE pixels:
# the face's Latin is a thin roman that looks starved beside the brush
# strokes of the ideographs.
set_line() {
    pt=$1 kern=$2 latin_stroke=$3 dst=$4
    shift 4
    n=0
    parts=""
    while [ $# -gt 0 ]; do
        if [ $n -gt 0 ]; then
            convert -size "${1}x1" xc:white "$tmp/piece$n-gap.png"
            parts="$parts $tmp/piece$n-gap.png"
            shift
        fi
        case $1 in
            *[!A-Za-z]*) stroke=none ;;
            *) stroke=black ;;
        esac
        convert -background white -fill black -stroke "$stroke" \
            -strokewidth "$latin_stroke" -font "$KAI" \
            -pointsize "$pt" -kerning "$kern" label:"$1" "$tmp/piece$n.png"
        box=$(ink_box "$tmp/piece$n.png")
        ph=$(identify -format '%h' "$tmp/piece$n.png")
        pw=${box%% *}
        px=$(echo "$box" | cut -d' ' -f3)
        convert "$tmp/piece$n.png" -crop "${pw}x${ph}+${px}+0" +repage \
            "$tmp/piece$n-cut.png"
        parts="$parts $tmp/piece$n-cut.png"
        n=$((n + 1))
        shift
    done
    # shellcheck disable=SC2086  # $parts is a list of our own temp files
    convert -background white $parts -gravity North +append +repage "$dst"
}

# render SCALE OUTFILE
render() {
    s=$1
    out=$2

    width=$((566 * s))
    height=$((72 * s))
    margin=$((18 * s))          # left and right margin
    title_pt=$((60 * s))
    attr_pt=$((22 * s))
    latin_stroke=$(LC_ALL=C awk -v s="$s" 'BEGIN { print 0.7 * s }')

    set_line "$title_pt" $((-4 * s)) "$latin_stroke" "$tmp/title.png" \
        "中" $((7 * s)) "医" $((9 * s)) "Morvasti"
    set_line "$attr_pt" 0 0 "$tmp/attr.png" \
        "〔" $((3 * s)) "清" $((3 * s)) "〕" $((6 * s)) "原编"

    # The Latin letters' ink bottom is the title's baseline.
    convert -background white -fill black -font "$KAI" \
        -stroke black -strokewidth "$latin_stroke" \
        -pointsize "$title_pt" label:"M" "$tmp/baseline.png"
    set -- $(ink_box "$tmp/baseline.png")
    title_baseline=$(($2 + $4))

    # Centre the title's ink vertically; stand the attribution's ink on the
    # title's baseline, flush with the right margin.
    set -- $(ink_box "$tmp/title.png")
    title_w=$1 title_h=$2 title_x=$3 title_y=$4
    title_off_x=$((margin - title_x))
    title_off_y=$(((height - title_h) / 2 - title_y))
    baseline_y=$((title_off_y + title_baseline))

    convert "$tmp/attr.png" -trim +repage "$tmp/attr-ink.png"
    set -- $(identify -format '%w %h' "$tmp/attr-ink.png")
    attr_w=$1 attr_h=$2
    attr_x=$((width - margin - attr_w))
    attr_y=$((baseline_y - attr_h))

    if [ $((margin + title_w + 3 * margin)) -gt "$attr_x" ]; then
        echo "make-banner: title and attribution are too close at ${s}x" >&2
        exit 1
    fi

    convert -size "${width}x${height}" xc:white \
        "$tmp/title.png" -geometry "+${title_off_x}+${title_off_y}" -composite \
        "$tmp/attr-ink.png" -geometry "+${attr_x}+${attr_y}" -composite \
        -alpha off -alpha opaque \
        $(clean) "PNG32:$out"
}

render 1 "$out_dir/banner.png"
render 2 "$out_dir/banner@2x.png"

identify "$out_dir/banner.png" "$out_dir/banner@2x.png"
