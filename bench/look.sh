#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# What the VGA monitor's look costs: the window's CPU in a game at EASY that nobody plays, as
# bench/cpu.sh measures it (30 s, the program's user and system time from /proc), in the sharp
# look and in the VGA look, turn about, three times each, at 960x720 (the default window) and at
# 1280x960 (4x, the size at which the scan lines show in full). Prints "name value" lines, the
# machine's load beside them. About seven minutes, on an X server of its own.
# usage: bash bench/look.sh [--smoke] [BUILD_DIR]   (default build-bench)
#   --smoke   a second of each: shows that it still runs; no figure is shown (bench/smoke.sh)
set -euo pipefail
if [ -z "${ZARVOK_BENCH_DISPLAY:-}" ]; then
    ZARVOK_BENCH_DISPLAY=1 exec bash "$(dirname "$0")/../tests/e2e/x_server.sh" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
if [ "${1:-}" = --smoke ]; then
    export BENCH_SMOKE=1
    shift
fi
build=$(realpath -m "${1:-build-bench}")
source bench/lib.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok >/dev/null
load() { cut -d' ' -f1 /proc/loadavg; }

seconds=$(pick 30 1) rounds=$(pick 3 1)
for scale in $(pick "3 4" 4); do
    for round in $(seq "$rounds"); do
        for look in sharp vga; do
            start_game "$build" -- --scale "$scale" --look "$look"
            to_menu
            to_game
            percent=$(cpu_percent "$seconds")
            stop_game
            smoke || echo "game_${look}_x${scale}_percent_$round $percent (load $(load))"
        done
    done
done
if smoke; then
    echo "smoke run: both looks ran; no figures"
fi
