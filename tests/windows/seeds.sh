#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Whole programs played by the bot (bench_outcome), seed by seed, in the native build and in the
# Windows build under Wine: the same score, the same board when the game was over and the same
# last frame for every seed. A line for the table goes to TABLE.
#   seeds.sh TABLE [COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
wine_start
table=$1
count=${2:-300}
work=$(mktemp -d)
at_exit 'rm -rf "$work"'
mapfile -t seeds < <(seq 1 "$count")
(cd "$native" && ./bench_outcome "${seeds[@]}") >"$work/native"
(cd "$windows" && wine ./bench_outcome.exe "${seeds[@]}") | tr -d '\r' >"$work/windows"
[ "$(grep -c '^seed ' "$work/native")" -eq "$count" ] || fail "the native build played $(wc -l <"$work/native") games"
same=$(paste -d'|' "$work/native" "$work/windows" | awk -F'|' '$1 == $2' | wc -l)
scores=$(awk '{ s += $4 } END { print s }' "$work/native")
verdict=same
[ "$same" -eq "$count" ] || verdict="DIFFERENT in $((count - same))"
printf '%s|%s|%s|%s|%s|%s\n' "bot seeds 1-$count (bench_outcome)" "$count games" "$scores in all" \
    "each game's" "-" "$verdict" >>"$table"
echo "bot seeds 1-$count: $same of $count the same (scores add up to $scores)"
if [ "$same" -ne "$count" ]; then
    diff "$work/native" "$work/windows" | head -n 20 >&2
    exit 1
fi
