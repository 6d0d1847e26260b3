#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# A PostgreSQL of the tests' own: a cluster made by initdb in a temporary folder, listening only
# on a Unix socket in that folder (no TCP port), run by an unprivileged user (nobody, when the
# tests run as root: PostgreSQL refuses to run as root), and removed at the end.
#   postgres.sh run COMMAND...   starts it, runs COMMAND with ZARVOK_BOARD_TEST_POSTGRES set to
#                                the socket's folder, then stops it; COMMAND's status
#   postgres.sh stop | start     (from within COMMAND) stops or starts that cluster again
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "postgres.sh: no PostgreSQL server (scripts/deps.sh board)" >&2; exit 1; }

as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

pg_ctl_of() { # $1: the cluster's folder
    as_owner "$bin/pg_ctl" -D "$1/data" -l "$1/log" -w -t 60 \
        -o "-k $1 -c listen_addresses= -c fsync=on -c max_connections=200" "${@:2}"
}

case "${1:-}" in
run)
    shift
    dir=$(mktemp -d /tmp/zarvok-postgres.XXXXXX)
    chmod 0700 "$dir"
    [ "$(id -u)" = 0 ] && chown nobody "$dir"
    cleanup() {
        pg_ctl_of "$dir" stop -m immediate >/dev/null 2>&1 || true
        rm -rf "$dir"
    }
    trap cleanup EXIT
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    pg_ctl_of "$dir" start >/dev/null || { cat "$dir/log" >&2; exit 1; }
    status=0
    ZARVOK_BOARD_TEST_POSTGRES=$dir "$@" || status=$?
    exit "$status"
    ;;
stop | start)
    dir=${ZARVOK_BOARD_TEST_POSTGRES:?postgres.sh $1: only within postgres.sh run}
    if [ "$1" = stop ]; then
        pg_ctl_of "$dir" stop -m fast >/dev/null
    else
        pg_ctl_of "$dir" start >/dev/null
    fi
    ;;
*)
    echo "usage: postgres.sh run COMMAND... | stop | start" >&2
    exit 2
    ;;
esac
