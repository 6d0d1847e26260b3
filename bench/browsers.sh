#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The browser version's cost in Chromium, Firefox ESR and WebKitGTK, one engine after another,
# beside a bare reference page, the least page that shows and sounds as a game does, and the
# native window (bench/browsers.mjs prints the table), on a desktop of its own
# (tests/web/session.sh). Builds the web version, and in build/ (configured when it is missing)
# the native program and the least page's sounds. About 14 minutes; keep the machine otherwise
# idle.
#   usage: bash bench/browsers.sh [--smoke] [--no-pads] [--parts | --sounds | --look]   (--smoke:
#   a minute, no figures; --parts: where a game's cost goes, part by part; --sounds: the two
#   sounds of the speaker; --look: the VGA monitor's look against sharp pixels:
#   bench/browsers.mjs)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web browsers
bash scripts/build-web.sh >/dev/null
# The native program, and the sounds of a game for the least page (bench/level_sounds.cpp).
if [ ! -f build/CMakeCache.txt ]; then
    bash scripts/deps.sh play
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_TESTS=OFF >/dev/null
fi
cmake --build build --target zarvok bench_level_sounds -j"$(nproc)" >/dev/null
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
bash tests/web/session.sh node bench/browsers.mjs build-web build "$@"
