#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Runs every measurement on a built BUILD_DIR and prints the figures as a Markdown table. The
# runs the game keeps go to a data folder of the measurement's own, empty; start-up is measured
# again with the runs of many games kept there (bench_runs makes them).
# usage: measure.sh BUILD_DIR   (under an X server; bench/run.sh builds and calls it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "$1" && pwd)
figures=$build/bench-figures.txt
load=$(cut -d' ' -f1 /proc/loadavg)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data/empty
{
    bash "$here/cpu.sh" "$build"
    bash "$here/latency.sh" "$build"
    SDL_AUDIODRIVER=dummy "$build/bench_ticks" "$(pick 60 2)"
    (cd "$build" && SDL_AUDIODRIVER=dummy ./bench_startup "$(pick 9 2)" ./zarvok)
    (cd "$build" && ./bench_runs "$(pick 100 2)" "$data/full")
    (cd "$build" && XDG_DATA_HOME=$data/full SDL_AUDIODRIVER=dummy \
        ./bench_startup "$(pick 9 2)" ./zarvok startup_kept)
    SDL_AUDIODRIVER=dummy "$build/bench_audio" "$(pick 10 1)"
    bash "$here/peers.sh"
    bash "$here/memory.sh" "$build"
    "$build/bench_games" --benchmark_min_time="$(pick 2 0.01)" 2>/dev/null |
        awk 'match($0, /games\/s=[0-9.]+/) {print "games_per_s_" substr($1, 11) " " substr($0, RSTART + 8, RLENGTH - 8)}
             match($0, /played_s=[0-9.]+/) {print "played_s_" substr($1, 11) " " substr($0, RSTART + 9, RLENGTH - 9)}
             match($0, /virtual_s=[0-9.]+/) {print "virtual_s_" substr($1, 11) " " substr($0, RSTART + 10, RLENGTH - 10)}'
} >"$figures"

f() { value "$1" "$figures"; }
if smoke; then
    # Every figure the table shows must have been read.
    missing=()
    for name in $(grep -o '$(f [a-z0-9_]*)' "$0" | cut -c5- | tr -d ')' | sort -u); do
        [ -n "$(f "$name")" ] || missing+=("$name")
    done
    [ "${#missing[@]}" -eq 0 ] || { echo "bench smoke: no figure for ${missing[*]}" >&2; exit 1; }
    echo "bench smoke: every measurement ran ($(wc -l <"$figures") figures, none claimed)"
    exit 0
fi
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f", b / (a > 0 ? a : 0.01)}'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f%%", 100 * a / (b > 0 ? b : 0.01)}'; }
games=$(awk '$1 ~ /^games_per_s_/ {printf "%s%.0f", sep, $2; sep = ", "}' "$figures")
played=$(awk '$1 ~ /^played_s_/ {printf "%s%.0f", sep, $2; sep = ", "}' "$figures")
# Seconds of the program's own clock (title, game, farewell) computed per second.
pace=$(awk '$1 ~ /^games_per_s_/ {g[substr($1, 13)] = $2} $1 ~ /^virtual_s_/ {v[substr($1, 11)] = $2}
            END {for (k in g) {s += g[k] * v[k]; n++} printf "%.0f", s / n}' "$figures")

cat <<TABLE
| Figure (this machine: $(nproc) x $(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo), load $load) | Measured | Goal |
|---|---|---|
| CPU, menu, no input (30 s, % of one core) | $(f menu_idle_percent)% (naps off: $(f menu_busy_percent)%, $(ratio "$(f menu_idle_percent)" "$(f menu_busy_percent)")x) | at most 0.5% |
| CPU, game at EASY, no input (30 s) | $(f game_idle_percent)% (naps off: $(f game_busy_percent)%, $(ratio "$(f game_idle_percent)" "$(f game_busy_percent)")x) | at most 1.0% |
| CPU with a pad connected, menu / game (30 s each) | $(f menu_pad_percent)% / $(f game_pad_percent)% | at most 0.5% / 1.0% |
| CPU of DOSBox 0.74 idle at its prompt (10 s) | $(f dosbox_prompt_percent)%: Zarvok's menu takes $(share "$(f menu_idle_percent)" "$(f dosbox_prompt_percent)"), its game $(share "$(f game_idle_percent)" "$(f dosbox_prompt_percent)") of it | |
| CPU of Chocolate Doom 3.0 (Freedoom) in a level, no input (10 s) | $(f doom_level_percent)%: Zarvok's game takes $(share "$(f game_idle_percent)" "$(f doom_level_percent)") of it | |
| Key received by the window to the game's kbhit, median / max of 40 | $(f receipt_to_kbhit_ms_median) / $(f receipt_to_kbhit_ms_max) ms | under 1 ms |
| Key received to the changed frame shown, median / max | $(f receipt_to_present_ms_median) / $(f receipt_to_present_ms_max) ms | under one frame (14.3 ms) |
| Key sent (X test extension) to the frame shown, median / max | $(f send_to_present_ms_median) / $(f send_to_present_ms_max) ms | |
| Tick rate against the monotonic clock, over 60 s | $(f tick_rate)/s, error $(f tick_rate_error_percent)% | 18.2065/s, under 0.1% |
| Tick seen after it began (menu-like polling), mean / max | $(f tick_late_ms_mean) / $(f tick_late_ms_max) ms | |
| delay(15) beyond 15 ms, mean / max of 100 | $(f delay15_over_ms_mean) / $(f delay15_over_ms_max) ms | about 1 ms |
| Start-up to the first shown frame, median / max of 9 | $(f startup_ms_median) / $(f startup_ms_max) ms | under 50 ms |
| of which (medians): loading, SDL's video, the window, the first picture | $(f startup_start_ms_median) / $(f startup_video_ms_median) / $(f startup_window_ms_median) / $(f startup_present_ms_median) ms | |
| Start-up with the runs of $(f runs_games) games kept ($(f runs_files) runs), median / max of 9; of which the loading and the table | $(f startup_kept_ms_median) / $(f startup_kept_ms_max) ms; $(f startup_kept_start_ms_median) ms | |
| The runs folder after $(f runs_games) bot games at EASY of $(f runs_played_s_mean) s on average, kept as the window keeps them | $(awk -v b="$(f runs_bytes)" -v c="$(f runs_cache_bytes)" 'BEGIN {printf "%.0f KB", (b + c) / 1024}') in $(f runs_files) runs (largest $(awk -v b="$(f runs_largest_bytes)" 'BEGIN {printf "%.0f", b / 1024}') KB) | a few MB |
| A run's end, after the window has gone (its replay, the table, the removals), median / max | $(f runs_finish_ms_median) / $(f runs_finish_ms_max) ms | |
| The table at a start, with the cache / without it (every run replayed) | $(f runs_load_warm_ms) / $(f runs_load_cold_ms) ms | |
| A tone after a second of silence: sound() to the device's first sound, first / median / max of 10 | $(f wake_ms_first) / $(f wake_ms_median) / $(f wake_ms_max) ms | at most 20 ms |
| Peak memory (title, menu, 10 s of a game, farewell) | $(awk -v k="$(f peak_rss_kb)" 'BEGIN {printf "%.1f", k / 1024}') MB | |
| Game logic: whole games by a bot, headless (3 games of $played s) | $games games/s ($pace x real time) | |
TABLE
