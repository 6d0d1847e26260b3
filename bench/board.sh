#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The board's figures (docs/performance.md, "The board"): a 10-minute run's verification on one
# core; uploads of 10-minute runs a second against 0.8 x processors x that replay rate, their
# p99, while boards are read; a board page (the HTML page people read, and the API's JSON of it)
# against a static file of the same size from the same server (p99, the two read in turn), with
# 1,000,000 games stored, on SQLite and on PostgreSQL (a cluster of its own,
# tests/board/postgres.sh): as the server keeps its pages, with no page kept (--cache 0: every
# read asks the database), and while runs are uploaded (each upload a change that ends what was
# kept); the server's idle CPU. Everything on 127.0.0.1; generated data in a temporary folder,
# removed at the end.
#   bash bench/board.sh [--smoke] [BUILD_DIR]   (default build, configured with ZARVOK_BENCH
#                                                 and ZARVOK_BOARD)
set -euo pipefail
cd "$(dirname "$0")/.."
smoke=0
if [ "${1:-}" = --smoke ]; then
    smoke=1
    shift
fi
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target bench_board_load zarvok-board >/dev/null
load=$build/bench_board_load
board=$build/zarvok-board
work=$(mktemp -d /tmp/zarvok-board-bench.XXXXXX)
server= pin=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
processors=$(nproc)
if [ "$smoke" = 1 ]; then
    minutes=0.5 runs=4 games=2000 reads=50 idle=1
else
    minutes=10 runs=$((processors * 8)) games=1000000 reads=5000 idle=10
fi

# Starts the board on DATABASE (a folder or a URL) with further settings; its port in $port.
start() {
    local where=--data
    case "$1" in postgres*) where=--database ;; esac
    $pin "$board" serve --port 0 "$where" "$1" --uploads-per-minute 1000000 --access-log off \
        --static "$work/static" "${@:2}" >"$work/server.out" 2>"$work/server.err" &
    server=$!
    for _ in $(seq 100); do
        port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    cat "$work/server.err" >&2
    return 1
}
stop() {
    kill "$server"
    wait "$server" || true
    server=
}
# The processor time of the server and its workers, in clock ticks.
cpu_ticks() {
    local total=0 pid
    for pid in "$server" $(pgrep -P "$server" || true); do
        total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
    done
    echo "$total"
}

echo "== $runs runs of $minutes minutes (the run maker, headless)"
(cd "$build" && "$load" runs "$work/runs" "$runs" "$minutes")
echo "== one run's verification, on one core (the board's replay, in-process as a worker)"
(cd "$build" && taskset -c 0 "$load" replay "$work/runs/run0.zrec" "$((smoke ? 2 : 20))")

# Half the runs uploaded while the HTML page is read, half while its JSON is.
mkdir -p "$work/runs-html" "$work/runs-json"
for run in "$work"/runs/*.zrec; do
    n=${run##*/run}
    n=${n%.zrec}
    ln -s "$run" "$work/runs-$( [ $((n % 2)) = 0 ] && echo html || echo json)/"
done

mkdir -p "$work/static"
# The uploading and reading clients stand for other machines: where the whole machine is ours,
# they have a fifth of its processors and the server (one worker a processor it may use) the rest.
clients=$((processors / 5))
if [ "$clients" -ge 1 ] && [ "$processors" = "$(nproc --all)" ]; then
    pin="taskset -c 0-$((processors - clients - 1))"
    pin_load="taskset -c $((processors - clients))-$((processors - 1))"
    echo "== uploads while boards are read (SQLite; the server on $((processors - clients)) processors, one worker each; the clients on $clients)"
else
    pin_load=
    echo "== uploads while boards are read (SQLite, one worker per processor)"
fi
start "$work/uploads"
$pin_load "$load" uploads "$port" "$work/runs" "$((processors * 2))" 2
stop
pin=

# A board page against a static file of the same size, read in turn by one client: the page
# people read and the API's answer, each with a file of its own kind and size; with "uploading",
# while half the runs are uploaded.
pages() {
    local page kind
    for page in /boards/average/all /api/boards/average/all; do
        kind=html
        case "$page" in /api/*) kind=json ;; esac
        curl -s "http://127.0.0.1:$port$page" >"$work/static/same-size.$kind"
        if [ "${1:-}" = uploading ]; then
            "$load" compare "$port" "$page" "/same-size.$kind" "$reads" "$work/runs-$kind" 2
        else
            "$load" compare "$port" "$page" "/same-size.$kind" "$reads"
        fi
    done
}
idle_cpu() {
    echo "== the server's idle CPU for $idle s ($1)"
    local before
    before=$(cpu_ticks)
    sleep "$idle"
    echo "$(( $(cpu_ticks) - before )) clock ticks ($(getconf CLK_TCK) a second) in $idle s"
}
# The three ways a page is read, on DATABASE: kept by the server, asked of the database each time,
# and while uploads end what was kept.
all_pages() {
    echo "-- pages kept by the server"
    start "$1"
    pages
    idle_cpu "$2"
    stop
    echo "-- no page kept (--cache 0)"
    start "$1" --cache 0
    pages
    stop
    echo "-- pages kept, while runs are uploaded by 2 clients"
    start "$1"
    pages uploading
    stop
}
echo "== $games games stored on SQLite"
"$load" fill "$work/sqlite" "$games"
all_pages "$work/sqlite" SQLite

echo "== $games games stored on PostgreSQL"
postgres_pages() {
    local url="postgresql://postgres@/bench?host=$ZARVOK_BOARD_TEST_POSTGRES"
    psql -q "postgresql://postgres@/postgres?host=$ZARVOK_BOARD_TEST_POSTGRES" \
        -c 'CREATE DATABASE bench'
    "$load" fill "$url" "$games"
    all_pages "$url" PostgreSQL
}
export -f start stop cpu_ticks pages idle_cpu all_pages postgres_pages
export board load work reads games port server idle
bash tests/board/postgres.sh run bash -c postgres_pages
