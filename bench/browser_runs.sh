#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# What the page's best runs cost in Chromium, Firefox ESR and WebKitGTK (bench/browser_runs.mjs
# prints the table): the runs worker's start, its replays beside the native program's, and a look
# over the most runs the page keeps, on a desktop of its own (tests/web/session.sh). The runs are
# made by the board's run maker: a run of 1 minute, one of 10, one of 60, and 60 of 10 minutes to
# keep (the table's 40 places and the 20 latest runs). About 5 minutes; keep the machine
# otherwise idle.
#   bash bench/browser_runs.sh [--smoke] [BUILD_DIR]   (default build, configured with
#                                                        ZARVOK_BENCH and ZARVOK_BOARD)
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=
if [ "${1:-}" = --smoke ]; then
    smoke=--smoke
    shift
fi
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target bench_board_load zarvok >/dev/null
bash scripts/deps.sh web browsers
bash scripts/build-web.sh >/dev/null
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
work=$(mktemp -d /tmp/zarvok-browser-runs.XXXXXX)
trap 'rm -rf "$work"' EXIT
if [ -n "$smoke" ]; then
    short=0.2 long=0.3 hour=0.4 kept=3
else
    short=1 long=10 hour=60 kept=60
fi
(
    cd "$build" # the run maker plays the game with the data files here
    ./bench_board_load runs "$work/short" 1 "$short"
    ./bench_board_load runs "$work/long" 1 "$long"
    ./bench_board_load runs "$work/hour" 1 "$hour"
    ./bench_board_load runs "$work/kept" "$kept" "$long"
)
bash tests/web/session.sh node bench/browser_runs.mjs build-web "$build" "$work" $smoke
