#!/usr/bin/env bash
# Speed before and after, in one run on this machine: whole programs a second on the headless
# backend (bench_games, per bot seed) and inputs a second of each fuzz target, for this tree and
# for the baseline commit below, which this script exports and builds itself. Checks first that
# both play the same games: for every seed the same final score, the same frame when the game
# was over and the same final frame (bench_outcome, built against the baseline's libraries).
# Prints the rows of the README's Performance table; the logs go to build-speed/.
# usage: bash bench/speed.sh [fuzz seconds per target]   (30 unless given; about 12 minutes)
set -euo pipefail
baseline=f6a394e # the commit measured as "before"
cd "$(dirname "$0")/.."
seconds=${1:-30}
seeds=(1 2 3)
rounds=3 # bench_games alternates between the builds this often, each for 2 s a seed
root=$PWD
out=$root/build-speed
jobs=$(nproc)
bash scripts/deps.sh
source fuzz/targets.sh

# ---- Builds: the baseline exported from git, and this tree ----
rm -rf "$out/baseline-src"
mkdir -p "$out/baseline-src"
git archive "$baseline" | tar -x -C "$out/baseline-src"
build() { # build SOURCE DIR COMPILER OPTION... -- TARGET...
    local src=$1 dir=$2 cxx=$3
    shift 3
    local options=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    CXX=$cxx cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZARVOK_SDL=OFF -DZARVOK_TESTS=OFF "${options[@]}" >/dev/null
    cmake --build "$dir" -j"$jobs" --target "$@" >"$dir.log" 2>&1 ||
        { tail -n 30 "$dir.log"; exit 1; }
}
base_fuzz_targets=()
for target in "${fuzz_targets[@]}"; do
    before=${fuzz_before[$target]:-$target}
    [ -d "$out/baseline-src/fuzz/corpus/$before" ] || continue
    [[ " ${base_fuzz_targets[*]} " == *" $before "* ]] || base_fuzz_targets+=("$before")
done
echo "building the baseline ($baseline) and this tree in $out"
build "$out/baseline-src" "$out/baseline-bench" g++ -DZARVOK_BENCH=ON -- bench_games
build "$out/baseline-src" "$out/baseline-fuzz" clang++ -DZARVOK_FUZZ=ON -- \
    "${base_fuzz_targets[@]/#/fuzz_}"
build "$root" "$out/bench" g++ -DZARVOK_BENCH=ON -- bench_games bench_outcome
build "$root" "$out/fuzz" clang++ -DZARVOK_FUZZ=ON -- "${fuzz_targets[@]/#/fuzz_}"
# The outcome program asks only for what the headless backend has always had, so it builds
# against the baseline's own libraries.
g++ -std=c++17 -O2 -I"$out/baseline-src/src" -Ibench bench/outcome.cpp bench/play.cpp \
    bench/bot.cpp "$out/baseline-bench/libzarvok_game.a" "$out/baseline-bench/libzarvok_machine.a" \
    -o "$out/baseline-bench/bench_outcome"

# ---- The same games ----
(cd "$out/baseline-bench" && ./bench_outcome "${seeds[@]}") >"$out/outcome-before.txt"
(cd "$out/bench" && ./bench_outcome "${seeds[@]}") >"$out/outcome-after.txt"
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
            dir=$out/bench
            [ "$side" = before ] && dir=$out/baseline-bench
            line=$("$dir/bench_games" --benchmark_filter="WholeGame/$seed\$" \
                --benchmark_min_time=2 2>/dev/null | grep "^WholeGame/$seed ")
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
# The median of the rounds.
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
games_rate() { awk -v side="$1" -v s="$2" '$1 == side && $2 == s {print $3}' "$out/games.txt" | median; }

# ---- Fuzz inputs a second: each target from its seeds alone, for the same time ----
fuzz_rate() { # fuzz_rate BINARY SEEDS MAX_LEN NAME
    local corpus=$out/corpus-$4
    rm -rf "$corpus"
    mkdir -p "$corpus"
    "$1" "$corpus" "$2" -max_total_time="$seconds" -max_len="$3" -timeout=60 \
        -print_final_stats=1 >"$out/fuzz-$4.log" 2>&1 || { tail -n 30 "$out/fuzz-$4.log"; exit 1; }
    awk '/^stat::average_exec_per_sec:/ {print $2}' "$out/fuzz-$4.log"
}
declare -A before_rate after_rate
for target in "${base_fuzz_targets[@]}"; do
    echo "fuzzing the baseline's $target for $seconds s"
    len=${fuzz_max_len[$target]:-33000}
    before_rate[$target]=$(fuzz_rate "$out/baseline-fuzz/fuzz_$target" \
        "$out/baseline-src/fuzz/corpus/$target" "$len" "before-$target")
done
for target in "${fuzz_targets[@]}"; do
    echo "fuzzing $target for $seconds s"
    after_rate[$target]=$(fuzz_rate "$out/fuzz/fuzz_$target" "$root/fuzz/corpus/$target" \
        "${fuzz_max_len[$target]}" "after-$target")
done

# ---- The table's rows ----
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b / a}'; }
load=$(cut -d' ' -f1 /proc/loadavg)
echo
echo "| Figure (\`bash bench/speed.sh\`, before: $baseline, load $load) | Before | After | Goal |"
echo "|---|---|---|---|"
for seed in "${seeds[@]}"; do
    b=$(games_rate before "$seed")
    a=$(games_rate after "$seed")
    echo "| Whole programs a second, headless, bot seed $seed | $b | $a ($(ratio "$b" "$a")x) | 4x |"
done
for target in "${fuzz_targets[@]}"; do
    before=${fuzz_before[$target]:-$target}
    b=${before_rate[$before]:-}
    a=${after_rate[$target]}
    if [ -n "$b" ]; then
        echo "| Fuzz inputs a second, fuzz_$target (before: fuzz_$before) | $b | $a ($(ratio "$b" "$a")x) | 5x |"
    else
        echo "| Fuzz inputs a second, fuzz_$target (new) | | $a | |"
    fi
done
