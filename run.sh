#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the reader and starts it. Without a display it runs the
# reader under Xvfb with a window manager and writes a screenshot instead.
set -eu
cd "$(dirname "$0")"
./scripts/build/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build --target Morvasti
exec ./scripts/screenshots/show-window.sh build/ui/Morvasti
