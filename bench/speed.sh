#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Speed before and after, in one run on this machine: whole programs a second on the headless
# backend (bench_games, per bot seed) and inputs a second of each fuzz target, for this tree and
# for the baseline commit below, which this script exports and builds itself. Checks first that
# both play the same games: for every seed the same final score, the same frame when the game
# was over and the same final frame (bench_outcome, built against the baseline's libraries).
# Prints the rows of the speed table of docs/performance.md; the logs go to build-speed/.
#
# Fuzz targets are measured twice: a fuzzing session from the seeds (libFuzzer's own inputs a
# second, wall clock; each build fuzzes the inputs it finds itself, and a faster one soon finds
# longer ones), and the same inputs through both builds (the seeds and both sessions' corpora,
# the loaders' many times over; inputs per second of CPU time).
# usage: bash bench/speed.sh [fuzz seconds per target]   (30 unless given; about 12 minutes)
#        bash bench/speed.sh --smoke   every step once with tiny counts: one seed, one round, a
#            second of fuzzing this tree's targets (the baseline's are not built); it takes this
#            tree's fuzz targets from build-fuzz and its benchmark from build when fuzz/run.sh and
#            test.sh built them there. Shows that the comparison still builds and runs; the
#            figures mean nothing.
set -euo pipefail
baseline=a565bf2 # the commit measured as "before"
cd "$(dirname "$0")/.."
smoke=
if [ "${1:-}" = --smoke ]; then
    smoke=1
    shift
    set -- 1
fi
seconds=${1:-30}
seeds=(1 2 3)
rounds=3 # bench_games alternates between the builds this often, each for 2 s a seed
min_time=2
build_type=RelWithDebInfo
# (the smoke builds without optimisation, sooner: its figures mean nothing)
[ -z "$smoke" ] || seeds=(1) rounds=1 min_time=0.05 build_type=Debug
root=$PWD
out=$root/build-speed
bench_dir=$out/bench
fuzz_dir=$out/fuzz
jobs=$(nproc)
bash scripts/deps.sh
source fuzz/targets.sh

# ---- Builds: the baseline exported from git, and this tree ----
rm -rf "$out/baseline-src"
mkdir -p "$out/baseline-src"
git archive "$baseline" | tar -x -C "$out/baseline-src"
build() { # build SOURCE DIR COMPILER OPTION... -- TARGET...
    local src=$1 dir=$2 cxx=$3 options=()
    shift 3
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    CXX=$cxx cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE="$build_type" -DZARVOK_SDL=OFF \
        -DZARVOK_TESTS=OFF "${options[@]}" >/dev/null
    cmake --build "$dir" -j"$jobs" --target "$@" >"$dir.log" 2>&1 ||
        { tail -n 30 "$dir.log"; exit 1; }
}
# The baseline's fuzz targets that this tree still has.
base_fuzz_targets=()
for target in "${fuzz_targets[@]}"; do
    [ -z "$smoke" ] && [ -d "$out/baseline-src/fuzz/corpus/$target" ] && base_fuzz_targets+=("$target")
done
echo "building the baseline ($baseline) and this tree in $out"
build "$out/baseline-src" "$out/baseline-bench" g++ -DZARVOK_BENCH=ON -- bench_games
[ "${#base_fuzz_targets[@]}" -eq 0 ] ||
    build "$out/baseline-src" "$out/baseline-fuzz" clang++ -DZARVOK_FUZZ=ON -- \
        "${base_fuzz_targets[@]/#/fuzz_}"
if [ -n "$smoke" ] && [ -x build/bench_games ]; then
    bench_dir=$root/build
    cmake --build build -j"$jobs" --target bench_games bench_outcome >/dev/null
else
    build "$root" "$bench_dir" g++ -DZARVOK_BENCH=ON -- bench_games bench_outcome
fi
if [ -n "$smoke" ] && [ -x "build-fuzz/fuzz_${fuzz_targets[0]}" ]; then
    fuzz_dir=$root/build-fuzz
else
    # (the libretro core's save states are a fuzz target of this tree)
    build "$root" "$fuzz_dir" clang++ -DZARVOK_FUZZ=ON -DZARVOK_LIBRETRO=ON -- \
        "${fuzz_targets[@]/#/fuzz_}"
fi
# The outcome program asks only for what the headless backend has always had, so it builds
# against the baseline's own libraries. It names headers where this tree keeps them; a header
# the baseline kept elsewhere (the machine layer's rooms came later) is found there by its file
# name, through a header of this tree's path that includes it.
shims=$out/baseline-shims
rm -rf "$shims"
while read -r header; do
    [ -e "$out/baseline-src/src/$header" ] && continue
    found=$(cd "$out/baseline-src/src" && find . -name "$(basename "$header")" -printf '%P\n')
    [ -n "$found" ] && [ "$(wc -l <<<"$found")" -eq 1 ] || continue
    mkdir -p "$shims/$(dirname "$header")"
    printf '#include "%s"\n' "$found" >"$shims/$header"
done < <(cd src && find . -name '*.h' -printf '%P\n')
g++ -std=c++17 -O2 -I"$out/baseline-src/src" -I"$shims" -Ibench bench/outcome.cpp bench/play.cpp \
    bench/bench_bot.cpp "$out/baseline-bench/libzarvok_game.a" "$out/baseline-bench/libzarvok_machine.a" \
    -o "$out/baseline-bench/bench_outcome"

# ---- The same games ----
(cd "$out/baseline-bench" && ./bench_outcome "${seeds[@]}") >"$out/outcome-before.txt"
(cd "$bench_dir" && ./bench_outcome "${seeds[@]}") >"$out/outcome-after.txt"
if ! cmp -s "$out/outcome-before.txt" "$out/outcome-after.txt"; then
    echo "the games differ from the baseline's:" >&2
    diff "$out/outcome-before.txt" "$out/outcome-after.txt" >&2 || true
    exit 1
fi

# ---- Whole programs a second ----
: >"$out/games.txt"
for round in $(seq "$rounds"); do
    for seed in "${seeds[@]}"; do
        for side in before after; do
            dir=$bench_dir
            [ "$side" = before ] && dir=$out/baseline-bench
            line=$("$dir/bench_games" --benchmark_filter="WholeGame/$seed\$" \
                --benchmark_min_time="$min_time" 2>/dev/null | grep "^WholeGame/$seed ")
            rate=$(grep -oE 'games/s=[0-9.]+' <<<"$line" | cut -d= -f2)
            echo "$side $seed $rate $line" >>"$out/games.txt"
            # What the fast run ended with must be what the baseline's outcome says.
            if [ "$side" = after ]; then
                want=$(awk -v s="$seed" '$2 == s {print $3, $4, $5, $6, $7, $8}' \
                    "$out/outcome-before.txt")
                [[ "$line" == *"$want" ]] ||
                    { echo "seed $seed: not \"$want\": $line" >&2; exit 1; }
            fi
        done
    done
done
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
games_rate() { awk -v side="$1" -v s="$2" '$1 == side && $2 == s {print $3}' "$out/games.txt" | median; }

# ---- Fuzz inputs a second ----
session() { # session SIDE TARGET: inputs a second of a fuzzing session from the seeds
    local side=$1 target=$2 dir=$fuzz_dir seeds=$root/fuzz/corpus/$2
    [ "$side" = before ] && dir=$out/baseline-fuzz seeds=$out/baseline-src/fuzz/corpus/$2
    local corpus=$out/corpus-$side-$target log=$out/fuzz-$side-$target.log
    rm -rf "$corpus" "$log".*
    mkdir -p "$corpus"
    # A finding ends libFuzzer's run; the session goes on from the corpus for the rest of its
    # time (the baseline's program harness has one of its own, fuzz/regressions/program/).
    local start units=0 findings=0 left=$seconds
    start=$(date +%s.%N)
    while :; do
        local status=0
        "$dir/fuzz_$target" "$corpus" "$seeds" -max_total_time="$left"             -max_len="${fuzz_max_len[$target]}" -timeout=60 -print_final_stats=1             -artifact_prefix="$out/artifacts-$side-$target-" >"$log" 2>&1 || status=$?
        units=$((units + $(awk '/^stat::number_of_executed_units:/ {print $2}' "$log")))
        [ "$status" = 0 ] && break
        grep -q "Test unit written to" "$log" || { tail -n 30 "$log" >&2; exit 1; }
        findings=$((findings + 1))
        cp "$log" "$log.finding-$findings"
        echo "fuzz_$target ($side): a finding ($(grep -m1 -E '^[a-z].*fuzz: ' "$log" ||
            echo see "$log.finding-$findings")); the session goes on" >&2
        left=$(awk -v s="$seconds" -v a="$start" -v b="$(date +%s.%N)" \
            'BEGIN {printf "%d", s - (b - a)}')
        [ "$left" -ge 1 ] || break
    done
    awk -v n="$units" -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {printf "%.1f", n / (b - a)}'
}
replay() { # replay SIDE TARGET DIR: inputs per CPU second over DIR's inputs
    local binary=$fuzz_dir/fuzz_$2
    [ "$1" = before ] && binary=$out/baseline-fuzz/fuzz_$2
    local inputs cpu log=$out/replay-$1-$2.log
    TIMEFORMAT='%U %S'
    # An input the baseline's program harness fails on (its finding, above) leaves the shared set
    # before either build is timed on it.
    while ! cpu=$({ time "$binary" -runs=0 -artifact_prefix="$out/artifacts-$1-$2-" "$3" \
        >"$log" 2>&1; } 2>&1); do
        local artifact sum
        artifact=$(sed -n 's/.*Test unit written to //p' "$log")
        [ "$1" = before ] && [ -f "$artifact" ] || { tail -n 30 "$log" >&2; exit 1; }
        sum=$(sha1sum <"$artifact" | cut -d' ' -f1)
        echo "fuzz_$2 (before): a finding in the shared inputs; they go on without it" >&2
        find "$3" -type f -exec sha1sum {} + | awk -v s="$sum" '$1 == s {print $2}' | xargs rm -f
    done
    inputs=$(find "$3" -type f | wc -l)
    awk -v n="$inputs" -v c="$cpu" 'BEGIN {split(c, t, " "); printf "%.1f", n / (t[1] + t[2])}'
}
# Copies of each shared input, so that a replay lasts seconds rather than its start-up.
declare -A copies=([loaders]=40)
[ -z "$smoke" ] || copies=()
declare -A session_rate replay_rate
for target in "${fuzz_targets[@]}"; do
    sides=(after)
    [[ " ${base_fuzz_targets[*]} " == *" $target "* ]] && sides=(before after)
    for side in "${sides[@]}"; do
        echo "fuzzing $target ($side) for $seconds s"
        session_rate[$side-$target]=$(session "$side" "$target")
    done
    # The same inputs for both: the seeds and what both sessions found.
    shared=$out/shared-$target
    rm -rf "$shared"
    mkdir -p "$shared"
    dirs=("$root/fuzz/corpus/$target")
    for side in "${sides[@]}"; do
        dirs+=("$out/corpus-$side-$target")
    done
    for copy in $(seq "${copies[$target]:-1}"); do
        for dir in "${dirs[@]}"; do
            for file in "$dir"/*; do
                [ -f "$file" ] && cp "$file" "$shared/$copy-$(basename "$file")"
            done
        done
    done
    for side in "${sides[@]}"; do
        echo "replaying $(find "$shared" -type f | wc -l) inputs of $target ($side)"
        replay_rate[$side-$target]=$(replay "$side" "$target" "$shared")
    done
done

# ---- The table's rows ----
if [ -n "$smoke" ]; then
    echo "bench smoke: speed.sh built both sides and ran every step (figures not claimed)"
    exit 0
fi
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b / a}'; }
whole() { awk -v v="$1" 'BEGIN {printf "%.0f", v}'; }
row() { # row FIGURE BEFORE AFTER GOAL
    if [ -n "$2" ]; then
        echo "| $1 | $(whole "$2") | $(whole "$3") ($(ratio "$2" "$3")x) | $4 |"
    else
        echo "| $1 | new | $(whole "$3") | |"
    fi
}
load=$(cut -d' ' -f1 /proc/loadavg)
echo
echo "| Figure (\`bash bench/speed.sh\`; before: $baseline; load $load) | Before | After | Goal |"
echo "|---|---|---|---|"
for seed in "${seeds[@]}"; do
    row "Whole programs a second, headless, bot seed $seed" "$(games_rate before "$seed")" \
        "$(games_rate after "$seed")" "4x"
done
# The targets that were to become five times faster; the others are shown as they are.
declare -A fuzz_goal=([loaders]=5x [program]=5x)
for target in "${fuzz_targets[@]}"; do
    row "fuzz_$target: inputs a second, $seconds s fuzzing session" \
        "${session_rate[before-$target]:-}" "${session_rate[after-$target]}" \
        "${fuzz_goal[$target]:-}"
    row "fuzz_$target: inputs a CPU second, the same inputs" \
        "${replay_rate[before-$target]:-}" "${replay_rate[after-$target]}" \
        "${fuzz_goal[$target]:-}"
done
