#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The libretro core's figures (docs/performance.md, "The libretro core"), in one run on this
# machine: its CPU in a game at 60 frames a second beside the window's in the same game, turn
# about, three times each (bench_libretro_pace against bench/cpu.sh's way of measuring the
# window); its save states saved and loaded after 1, 10 and 60 minutes of play and of the menu,
# and of play with the runs kept (bench_libretro_states); and its size, as handed out. Prints "name value" lines, the machine's
# load beside them. About nine minutes, on an X server of its own.
# usage: bash bench/libretro.sh [--smoke] [BUILD_DIR]   (default build-bench-libretro)
#   --smoke   a few seconds of each: shows that they still build and run; no figure is shown
#             (bench/smoke.sh runs this)
set -euo pipefail
if [ -z "${ZARVOK_BENCH_DISPLAY:-}" ]; then
    ZARVOK_BENCH_DISPLAY=1 exec bash "$(dirname "$0")/../tests/e2e/x_server.sh" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
if [ "${1:-}" = --smoke ]; then
    export BENCH_SMOKE=1
    shift
fi
build=$(realpath -m "${1:-build-bench-libretro}")
source bench/lib.sh
bash scripts/deps.sh play test bench libretro >/dev/null
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_BENCH=ON -DZARVOK_LIBRETRO=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok zarvok_libretro bench_libretro_pace \
    bench_libretro_states >/dev/null
load() { cut -d' ' -f1 /proc/loadavg; }

seconds=$(pick 30 2) rounds=$(pick 3 1)
for round in $(seq "$rounds"); do
    start_game "$build"
    to_menu
    to_game
    window=$(cpu_percent "$seconds")
    stop_game
    core=$("$build/bench_libretro_pace" "$build/zarvok_libretro.so" "$seconds")
    smoke && continue
    echo "cpu_game_window_percent_$round $window (load $(load))"
    echo "cpu_game_core_percent_$round $core (load $(load))"
done

if smoke; then
    "$build/bench_libretro_states" "$build/zarvok_libretro.so" --smoke
    echo "smoke run: the window, the paced core and the states all ran; no figures"
    exit 0
fi
"$build/bench_libretro_states" "$build/zarvok_libretro.so" | sed "s/\$/ (load $(load))/"

stripped=$(mktemp)
strip --strip-all -o "$stripped" "$build/zarvok_libretro.so"
echo "size_core_linux_x86_64_bytes $(stat -c %s "$stripped") (stripped)"
rm -f "$stripped"
for zip in dist/zarvok_libretro-*-linux-arm64.zip dist/zarvok_libretro-*-windows-x64.zip; do
    [ -f "$zip" ] || continue
    unzip -l "$zip" |
        awk -v z="$(basename "$zip")" '/zarvok_libretro\.(so|dll)$/ {print "size_" z "_core_bytes " $1}'
    echo "size_$(basename "$zip")_bytes $(stat -c %s "$zip")"
done
