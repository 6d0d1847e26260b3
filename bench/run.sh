#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Measures Zarvok on this machine and prints the window version's table of docs/performance.md
# (about four minutes; keep the machine otherwise idle). The raw figures go to
# BUILD_DIR/bench-figures.txt.
# usage: bash bench/run.sh [--smoke] [BUILD_DIR]   (default build-bench)
#   --smoke   every measurement once with tiny counts (under a minute, little CPU): shows that
#             the benchmarks still build and run; no figure is shown (test.sh runs this)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --smoke ]; then
    export BENCH_SMOKE=1
    shift
fi
build=${1:-build-bench}
# The X test extension for the key benchmark; what players would otherwise run, measured beside
# the game.
bash scripts/deps.sh play test bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok bench_games bench_ticks bench_keys \
    bench_startup bench_audio bench_runs >/dev/null
bash tests/e2e/x_server.sh bash bench/measure.sh "$build"
