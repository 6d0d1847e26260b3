# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Helpers for the measuring scripts: the game started in its build directory on the X server
# the scripts run under, driven by xdotool, its CPU time read from /proc.
# shellcheck shell=bash

# Smoke mode (BENCH_SMOKE=1, which `--smoke` sets): every step of a benchmark runs with tiny
# counts and short waits, to show that it still works; its figures mean nothing and none is shown.
smoke() { [ -n "${BENCH_SMOKE:-}" ]; }
# NORMAL, or SMOKE in smoke mode: a count or a number of seconds.
pick() { if smoke; then echo "$2"; else echo "$1"; fi; }

# start_game BUILD_DIR [VAR=VALUE...] [-- OPTION...]: starts the game, sets $game, waits for its
# window.
start_game() {
    local build=$1 vars=() options=()
    shift
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        vars+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift && options=("$@")
    (cd "$build" && exec env SDL_AUDIODRIVER=dummy "${vars[@]}" ./zarvok "${options[@]}" >/dev/null) &
    game=$!
    wait_window
}

wait_window() {
    for _ in $(seq 200); do
        xdotool search --name '^Zarvok$' >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "no game window in 20 s" >&2
    return 1
}

# Past the title (a key ends it), and the menu drawn.
to_menu() {
    sleep 1
    xdotool key space
    sleep "$(pick 3 1)"
}

# PLAY at EASY, past the fade and the level's opening flash: the game falls on its own.
to_game() {
    xdotool key p
    sleep "$(pick 6 2)"
}

stop_game() {
    kill -TERM "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
}

# cpu_percent SECONDS: the game's user and system time over that many seconds, in percent of
# one core (/proc/PID/stat, all its threads).
cpu_percent() {
    local seconds=$1 hz t0 t1 c0 c1
    hz=$(getconf CLK_TCK)
    c0=$(awk '{print $14 + $15}' "/proc/$game/stat")
    t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(awk '{print $14 + $15}' "/proc/$game/stat")
    t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v hz="$hz" -v t="$t0" -v u="$t1" 'BEGIN {printf "%.2f", 100 * c / hz / (u - t)}'
}

# value NAME FILE: the value of a "name value" line.
value() {
    awk -v n="$1" '$1 == n {print $2}' "$2"
}
