#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds everything and runs the whole test suite through ctest twice:
# as built normally (with the memcheck session and the trace of what the program does to the
# machine), then under AddressSanitizer and UndefinedBehaviorSanitizer (clang), where the
# libFuzzer run of about a minute and the soak of the real window are part of the suite. The
# window tests run offscreen in both. A third pass builds the program for Windows with MinGW-w64
# and runs its tests under Wine (scripts/testing/test-windows.sh). The first run on a machine also makes
# the Qt for Windows, cached after that: it starts in the background at the lowest priority
# before the Linux passes and the third pass waits for it. After the first and the third pass,
# every end-to-end check runs again twice on the machine as it is and twice while stress-ng keeps
# it busy (scripts/testing/repeat-e2e.sh; "scripts/testing/repeat-e2e.sh build" runs them 20 times). Any
# failure or sanitizer report fails the run.
set -eu
cd "$(dirname "$0")"
./scripts/build/install-deps.sh
./scripts/testing/test-windows.sh --start

cmake --preset default
cmake --build --preset default
ctest --preset default
scripts/testing/repeat-e2e.sh -n 2 build

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

./scripts/testing/test-windows.sh
