#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Builds and runs every benchmark and prints one table: each figure beside its baseline from the
# same run, the ratio, the goal and whether it is met. Benchmarks measure; they fail nothing.
#   bench.sh [RUNS]   RUNS: start-ups per program (default 20)
set -eu
cd "$(dirname "$0")"
runs=${1:-20}
./scripts/build/install-deps.sh
cmake --preset default >/dev/null
targets="bench_locate bench_find bench_recite bench_jump process_timer startup_bare startup_text_pane startup_floor startup_reader"
targets="$targets bench_find_keystroke bench_recite_window bench_readings bench_readings_pane bench_drugs bench_script Morvasti"
skinOff=""
if grep -q 'startup_reader_skin_off' build/build.ninja; then
    targets="$targets startup_reader_skin_off"
    skinOff="reader_skin_off=build/bench/startup_reader_skin_off"
fi
cmake --build --preset default --target $targets >/dev/null
out=build/bench/results
mkdir -p "$out"
export QT_SCALE_FACTOR=1 QT_FONT_DPI=96

echo "Lookup..." >&2
build/bench/bench_locate --benchmark_format=csv --benchmark_enable_random_interleaving=true >"$out/locate.csv" 2>/dev/null
echo "Find..." >&2
build/bench/bench_find --benchmark_format=csv --benchmark_enable_random_interleaving=true >"$out/find.csv" 2>/dev/null
echo "Recitation check..." >&2
build/bench/bench_recite --benchmark_format=csv --benchmark_enable_random_interleaving=true >"$out/recite.csv" 2>/dev/null
echo "Readings..." >&2
build/bench/bench_readings --benchmark_format=csv --benchmark_enable_random_interleaving=true >"$out/readings.csv" 2>/dev/null
echo "Drug mentions..." >&2
build/bench/bench_drugs --benchmark_format=csv --benchmark_enable_random_interleaving=true >"$out/drugs.csv" 2>/dev/null
echo "Category jump..." >&2
QT_QPA_PLATFORM=offscreen build/bench/bench_jump --benchmark_format=csv >"$out/jump.csv" 2>/dev/null
echo "Find window keystroke..." >&2
QT_QPA_PLATFORM=offscreen build/bench/bench_find_keystroke --benchmark_format=csv >"$out/find-keystroke.csv" 2>/dev/null
echo "Readings in the verse pane..." >&2
QT_QPA_PLATFORM=offscreen build/bench/bench_readings_pane --benchmark_format=csv >"$out/readings-pane.csv" 2>/dev/null
echo "简/繁..." >&2
QT_QPA_PLATFORM=offscreen build/bench/bench_script --benchmark_format=csv >"$out/script.csv" 2>/dev/null
echo "Recitation window..." >&2
QT_QPA_PLATFORM=offscreen build/bench/bench_recite_window --benchmark_format=csv >"$out/recite-window.csv" 2>/dev/null
echo "Start-up, offscreen..." >&2
QT_QPA_PLATFORM=offscreen build/bench/process_timer "$runs" bare=build/bench/startup_bare \
    pane=build/bench/startup_text_pane floor=build/bench/startup_floor reader=build/bench/startup_reader $skinOff >"$out/startup-offscreen.txt"
# The skin row compares only when the skin draws the frame with Active true and not without.
frameless=$(MORVASTI_REPORT_FRAME=1 QT_QPA_PLATFORM=offscreen build/bench/startup_reader 2>&1 | sed -n 's/.*frameless=//p')
if [ -n "$skinOff" ]; then
    framelessOff=$(MORVASTI_REPORT_FRAME=1 QT_QPA_PLATFORM=offscreen build/bench/startup_reader_skin_off 2>&1 | sed -n 's/.*frameless=//p')
    [ "$framelessOff" = 0 ] || frameless=0
fi

echo "Start-up, Xvfb..." >&2
. scripts/testing/x11-session.sh
trap stop_x11 EXIT
trap 'exit 1' INT TERM
start_xvfb || exit 1
QT_QPA_PLATFORM=xcb build/bench/process_timer "$runs" bare=build/bench/startup_bare \
    pane=build/bench/startup_text_pane floor=build/bench/startup_floor reader=build/bench/startup_reader $skinOff >"$out/startup-xvfb.txt"

stop_x11
echo "朗读, Xvfb and a private speech-dispatcher..." >&2
# Four medians (five starts, three later 朗读 a start): the first Ctrl+L to the first sound, a
# later one, spd-say and espeak-ng alone to their first sound; nothing where the speech tools
# are missing.
speech=$(sh bench/speech_latency.sh build/ui/Morvasti 5 3 2>"$out/speech.log" | tail -n 1)

# median of a Google Benchmark row, in milliseconds
gb() { awk -F, -v name="$2" 'index($1, "\"" name "/") == 1 && $1 ~ /_median"$/ {
        t = $3; u = $5; if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
        printf "%.6f", t }' "$1"; }
# field of a process_timer row: 2 median ms, 4 median peak KiB
pt() { awk -v name="$2" -v f="$3" '$1 == name { print $f }' "$1"; }

# The figure padded to 44 columns: awk pads by bytes, and a Chinese character is three bytes of
# UTF-8 in two columns, so the padding grows by one byte for each.
pad44() {
    _bytes=$(printf '%s' "$1" | LC_ALL=C wc -c)
    _chars=$(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m)
    printf "%-$(( 44 + (_bytes - _chars) / 2 ))s" "$1"
}
row() { # figure value baseline unit goal-kind goal
    awk -v fig="$(pad44 "$1")" -v v="$2" -v b="$3" -v unit="$4" -v kind="$5" -v goal="$6" 'BEGIN {
        if (v == "" || b == "") { printf "| %-44s | %-12s | %-12s | %-6s | %-16s | %-4s |\n", fig, "not measured", "", "", "", "-"; exit }
        ratio = b > 0 ? v / b : 0
        if (kind == "ref") { printf "| %-44s | %-12s | %-12s | %5.2fx | %-16s | %-4s |\n", fig, sprintf(unit == "MiB" ? "%.1f %s" : "%.2f %s", v, unit), sprintf(unit == "MiB" ? "%.1f %s" : "%.2f %s", b, unit), ratio, "(no goal)", "-"; exit }
        if (kind == "ratio") { met = ratio <= goal; g = sprintf("<= %.2f x", goal) }
        else { met = v <= goal; g = sprintf("<= %g %s", goal, unit) }
        fmt = unit == "MiB" ? "%.1f %s" : (v < 0.1 ? "%.4f %s" : "%.2f %s")
        printf "| %-44s | %-12s | %-12s | %5.2fx | %-16s | %-4s |\n", fig, sprintf(fmt, v, unit), sprintf(fmt, b, unit), ratio, g, met ? "yes" : "NO" }'
}
mib() { [ -n "$1" ] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

echo
echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(free -g | awk '/^Mem:/ { print $2 }') GiB RAM"
echo
printf '| %-44s | %-12s | %-12s | %-6s | %-16s | %-4s |\n' figure value baseline ratio goal met?
printf '|%s|%s|%s|%s|%s|%s|\n' ---------------------------------------------- -------------- -------------- -------- ------------------ ------
row "LocateCategory, 20 names, carried text" "$(gb "$out/locate.csv" LocateAllCategories)" "$(gb "$out/locate.csv" FindAllCategories)" ms ratio 1.1
row "LocateCategory, 10 MB, name at the end" "$(gb "$out/locate.csv" LocateInLargeText)" "$(gb "$out/locate.csv" FindInLargeText)" ms ratio 1.1
# Base: a loop of std::u16string_view::find that only counts the hits. Rare: 黄芪; a hit a
# line: the ideographic space between the halves of a verse line.
row "Find all, rare query, carried text" "$(gb "$out/find.csv" FindFewCarried)" "$(gb "$out/find.csv" CountFewCarried)" ms ratio 1.3
row "Find all, rare query, 10 MB pasted" "$(gb "$out/find.csv" FindFewLarge)" "$(gb "$out/find.csv" CountFewLarge)" ms ratio 1.3
row "Find all, a hit a line, carried text" "$(gb "$out/find.csv" FindManyCarried)" "$(gb "$out/find.csv" CountManyCarried)" ms ratio 1.3
row "Find all, a hit a line, 10 MB pasted" "$(gb "$out/find.csv" FindManyLarge)" "$(gb "$out/find.csv" CountManyLarge)" ms ratio 1.3
# A typed verse with mistakes checked by CompareRecitation. Base: the same two texts compared
# position by position, which finds no missing or extra character.
r="$out/recite.csv"
row "Recitation check, longest verse of the work" "$(gb "$r" CompareLongest)" "$(gb "$r" PositionsLongest)" ms abs 1
row "Recitation check, 2,000 typed, longest verse" "$(gb "$r" CompareAtBound)" "$(gb "$r" PositionsAtBound)" ms abs 20
row "  reference: 2,000 typed, all verses as one" "$(gb "$r" CompareWholeWork)" "$(gb "$r" PositionsWholeWork)" ms ref 0
# The readings of the whole carried verse from scratch; base: reading its entries once. A find
# of 黄芪 by pinyin ("huangqi"); base: the find of the two characters, with the same hits. The
# first find row is WARM: the verse's readings are made once before the timing and kept, as a
# pane keeps them with its text's revision. The cold row makes them inside every find, as a find
# on a text never read; the reference row is what a pane pays once a revision for the kept ones.
g="$out/readings.csv"
row "Readings of the carried verse" "$(gb "$g" ReadingsOfVerse)" "$(gb "$g" VerseEntries)" ms ratio 2
row "Find all by pinyin, verse, warm (kept)" "$(gb "$g" FindPinyin)" "$(gb "$g" FindHan)" ms ratio 2
# No reader meets the cold find: the find window keeps the pane's readings from its opening.
row "  reference: find by pinyin, cold (none kept)" "$(gb "$g" FindPinyinCold)" "$(gb "$g" FindHan)" ms ref 0
row "  reference: readings kept, made once" "$(gb "$g" TextReadingsOfVerse)" "$(gb "$g" VerseEntries)" ms ref 0
# The drug mentions of the whole carried verse (the layer read once before); base: reading its
# entries once. The shifted row: two lines inserted at the top, so no line stands where it stood.
# The reference row is the layer read from its files, paid once at its first use.
d="$out/drugs.csv"
row "Drug mentions of the carried verse" "$(gb "$d" MentionsOfVerse)" "$(gb "$d" VerseEntries)" ms ratio 1
row "Drug mentions, two lines inserted at the top" "$(gb "$d" MentionsOfShiftedVerse)" "$(gb "$d" VerseEntries)" ms ratio 1
# Find by drug: 黄芪's places (芪 alone too) and the formulas holding it; base: the find of the
# two characters on the same text.
row "Find by drug (黄芪), carried text" "$(gb "$d" FindByDrug)" "$(gb "$d" FindText)" ms ratio 2
row "  reference: the drug layer read, first use" "$(gb "$d" LayerRead)" "$(gb "$d" VerseEntries)" ms ref 0
for where in offscreen xvfb; do
    f="$out/startup-$where.txt"
    # Against a bare window: what the Chinese text and its fonts cost any window (no goal; the
    # floor below is the goal's baseline).
    row "  reference: start-up vs. bare, $where (wall)" "$(pt "$f" reader 2)" "$(pt "$f" bare 2)" ms ref 0
    row "  reference: start-up vs. bare, $where (RSS)" "$(mib "$(pt "$f" reader 4)")" "$(mib "$(pt "$f" bare 4)")" MiB ref 0
    # The floor: the same window from plain Qt widgets, without the layer and the skin.
    row "Start-up vs. floor, $where (wall)" "$(pt "$f" reader 2)" "$(pt "$f" floor 2)" ms ratio 1.05
    row "Start-up vs. floor, $where (peak RSS)" "$(mib "$(pt "$f" reader 4)")" "$(mib "$(pt "$f" floor 4)")" MiB ratio 1.05
    row "  reference: bare + verse pane, $where (wall)" "$(pt "$f" pane 2)" "$(pt "$f" bare 2)" ms ref 0
    row "  reference: bare + verse pane, $where (RSS)" "$(mib "$(pt "$f" pane 4)")" "$(mib "$(pt "$f" bare 4)")" MiB ref 0
    if [ -n "$skinOff" ] && [ "$frameless" = 1 ]; then
        row "Skin cost: start-up skin on/off, $where" "$(pt "$f" reader 2)" "$(pt "$f" reader_skin_off 2)" ms ratio 1.15
    else
        row "Skin cost: start-up skin on/off, $where (not measured yet: no skin)" "" "" "" "" ""
    fi
done
row "Category jump, carried text (base: repaint)" "$(gb "$out/jump.csv" JumpCarried)" "$(gb "$out/jump.csv" RepaintCarried)" ms abs 16
row "Category jump, 10 MB pasted (base: repaint)" "$(gb "$out/jump.csv" JumpLarge)" "$(gb "$out/jump.csv" RepaintLarge)" ms abs 50
# One key typed into the find window's query (黄 to 黄芪; for a hit a line, the ideographic
# space), to its list of hits and its counter repainted. Base: the same key typed into a plain
# line edit with no find attached.
k="$out/find-keystroke.csv"
row "Find keystroke, carried text (base: edit)" "$(gb "$k" KeyFewCarried)" "$(gb "$k" PlainEdit)" ms abs 16
row "Find keystroke, 10 MB pasted (base: edit)" "$(gb "$k" KeyFewLarge)" "$(gb "$k" PlainEdit)" ms abs 100
row "Find keystroke, a hit a line, 10 MB" "$(gb "$k" KeyManyLarge)" "$(gb "$k" PlainEdit)" ms abs 100
row "Find keystroke, pinyin query, carried text (base: edit)" "$(gb "$k" KeyPinyinCarried)" "$(gb "$k" PlainEdit)" ms abs 16
# The verse pane's frame painted at once with 注音 against the same frame without; a page down
# with 注音, its lines' readings made afresh, to the frame painted.
p="$out/readings-pane.csv"
row "Verse pane frame, 注音 on/off" "$(gb "$p" FrameWithReadings)" "$(gb "$p" FrameWithout)" ms ratio 2
row "Page scrolled with 注音 (base: frame without)" "$(gb "$p" ScrollPageWithReadings)" "$(gb "$p" FrameWithout)" ms abs 16
# The same frame with 药名's lines under the drug names against it without.
row "Verse pane frame, 药名 on/off" "$(gb "$p" FrameWithDrugNames)" "$(gb "$p" FrameWithout)" ms ratio 1.2
# 简/繁: both panes and the list switched, to the verse pane painted (base: the pane repainted);
# a frame of the verse pane in 繁 against the same in 简; 10,000 characters pasted in 繁,
# converted and painted, against the same paste in 简 (a freeze is a tenth of a second).
t="$out/script.csv"
row "简/繁 switch, verse pane (base: repaint)" "$(gb "$t" SwitchVerse)" "$(gb "$t" Repaint)" ms abs 50
row "Verse pane frame, 繁 against 简" "$(gb "$t" FrameTraditional)" "$(gb "$t" FrameSimplified)" ms ratio 1.05
row "Paste of 10,000 characters in 繁 (base: 简)" "$(gb "$t" PasteTraditional)" "$(gb "$t" PasteSimplified)" ms abs 100
# Ctrl+R's first use: the recitation window made, read from the pane and shown, to its first
# paint. Base: a plain dialog with a label, a text field and a button, made and shown.
w="$out/recite-window.csv"
row "Recitation window, open to first frame" "$(gb "$w" OpenRecitation)" "$(gb "$w" PlainDialog)" ms abs 50
# 朗读, Ctrl+L to the first sound written: the first of a fresh start (the engine made then)
# against spd-say through the same dispatcher; a later one of the same run against espeak-ng
# saying the same first piece itself.
sp() { echo "$speech" | awk -v f="$1" 'NF == 4 { print $f }'; }
row "朗读, first Ctrl+L to sound (base: spd-say)" "$(sp 1)" "$(sp 3)" ms ratio 0.5
row "朗读, later Ctrl+L to sound (base: espeak-ng)" "$(sp 2)" "$(sp 4)" ms ratio 1.5
row "  reference: first 朗读 (base: espeak-ng)" "$(sp 1)" "$(sp 4)" ms ref 0
echo
echo "The recitation reference row is no goal: every verse line of the work taken as one verse,"
echo "where the alignment splits the verse rather than keep a matrix of its steps."
echo "The start-up reference rows are no goal: the reader and a bare window with only a pane of the"
echo "carried verse text, each against a bare window, to show how much of the start-up any window"
echo "that shows the text pays. The reader's start-up goal is against the floor."
echo "The cold pinyin row is no goal: the find window makes the pane's readings once it is up, so"
echo "a query typed in pinyin always finds over kept readings (the warm row)."
echo "The floor is the reader's window built from plain Qt widgets (bench/FloorWindow.cpp): its"
echo "banner, panes and texts, fonts, list, labels, buttons, pages and status bar, no layer, no skin."
echo "Raw results: $out"
