#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Runs every end-to-end check of a build (the ctest tests whose names hold "_e2e") N times in a
# row, once on the machine as it is and once while stress-ng keeps its processors, its memory
# and its disk busy, and prints how many runs of each check passed:
#   scripts/testing/repeat-e2e.sh [-n N] [-l LOG_DIR] BUILD_DIR [BUILD_DIR ...]
# N defaults to 20. With several build folders (the Linux build, the Windows build whose checks
# run under Wine), the checks of each are run. The output of every failed run is kept in
# LOG_DIR (default: a folder under TMPDIR, named at the end). Exits 1 when any run failed.
set -u

runs=20
logs=""
while getopts n:l: opt; do
    case $opt in
    n) runs=$OPTARG ;;
    l) logs=$OPTARG ;;
    *) echo "usage: $0 [-n N] [-l LOG_DIR] BUILD_DIR [BUILD_DIR ...]"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n N] [-l LOG_DIR] BUILD_DIR [BUILD_DIR ...]"; exit 2; }
command -v stress-ng >/dev/null 2>&1 || { echo "stress-ng is not installed"; exit 2; }
[ -n "$logs" ] || logs=$(mktemp -d "${TMPDIR:-/tmp}/morvasti-repeat.XXXXXX")
mkdir -p "$logs"

load_pid=""
load_dir=""
stop_load() {
    if [ -n "$load_pid" ]; then
        kill "$load_pid" 2>/dev/null
        wait "$load_pid" 2>/dev/null
    fi
    load_pid=""
    [ -n "$load_dir" ] && rm -rf "$load_dir"
    load_dir=""
}
trap stop_load EXIT
trap 'exit 130' INT TERM

# What a parallel build does to the machine: every processor busy, pages allocated and touched,
# files written and synced.
start_load() {
    load_dir=$(mktemp -d "${TMPDIR:-/tmp}/morvasti-load.XXXXXX")
    stress-ng --cpu 0 --io 1 --vm 1 --vm-bytes 10% --hdd 1 --hdd-bytes 64M \
        --temp-path "$load_dir" --timeout 0 --quiet >"$load_dir/stress.log" 2>&1 &
    load_pid=$!
    # Until its workers are there: stress-ng's own processes beyond the parent.
    for _ in $(seq 100); do
        workers=$(pgrep -c -P "$load_pid" 2>/dev/null)
        [ "${workers:-0}" -ge 3 ] && return 0
        kill -0 "$load_pid" 2>/dev/null || { cat "$load_dir/stress.log"; return 1; }
        sleep 0.1
    done
    echo "stress-ng did not start its workers"; return 1
}

failed=0
summary=""
run_checks() { # LABEL BUILD_DIR
    label=$1 build=$2
    names=$(ctest --test-dir "$build" -N -R _e2e | sed -n 's/^ *Test *#[0-9]*: *\([^ ]*_e2e[^ ]*\)$/\1/p')
    [ -n "$names" ] || { echo "no end-to-end checks in $build"; failed=1; return; }
    for name in $names; do
        passed=0 skipped=0
        for i in $(seq "$runs"); do
            out="$logs/$name.$label.$i.log"
            if ctest --test-dir "$build" -R "^$name\$" --output-on-failure >"$out" 2>&1; then
                if grep -q 'Skipped' "$out"; then
                    skipped=$((skipped + 1))
                else
                    passed=$((passed + 1))
                fi
                rm -f "$out"
            else
                failed=1
                echo "$name ($label) run $i failed: $out"
            fi
        done
        line=$(printf '%-22s %-5s %3d of %d passed' "$name" "$label" "$passed" "$runs")
        [ "$skipped" -gt 0 ] && line="$line ($skipped skipped)"
        echo "$line"
        summary="$summary$line
"
    done
}

for build in "$@"; do
    run_checks idle "$build"
done
start_load || exit 1
for build in "$@"; do
    run_checks busy "$build"
done
stop_load

echo
echo "End-to-end checks, $runs runs each, idle and under stress-ng:"
printf '%s' "$summary"
[ "$failed" -eq 0 ] || echo "logs of the failed runs: $logs"
exit "$failed"
