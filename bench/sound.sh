#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The figures of docs/performance.md for the speaker's two sounds, the square wave and the small
# speaker of a PC case: the level's buzz rendered to WAV in each (bench_buzz) and measured with
# sox (its stat and stats; where it is heard from and to, above a hundredth of its peak; the
# largest step between two samples in its first and last millisecond there; its loudness by
# ffmpeg's EBU R 128 meter; its power by band against the square wave's); what rendering costs (bench_speaker); and the window's CPU in a
# game at EASY with no input, in one sound and then the other, three times over, 30 s each (the
# sound chosen in a settings file of the run's own, on a virtual X server, SDL's dummy sound
# driver). Raw figures go to BUILD_DIR/sound-figures.txt, two spectrograms of the buzz to
# BUILD_DIR/sound-buzz.png and sound-buzz-low.png.
#   bash bench/sound.sh [--smoke] [BUILD_DIR]   (default build-bench)
#   --smoke   1 s of CPU each, one round: shows that it still works; no figure is claimed
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --smoke ]; then
    export BENCH_SMOKE=1
    shift
fi
source bench/lib.sh
build=${1:-build-bench}
bash scripts/deps.sh play test export bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok bench_buzz bench_speaker zarvok_data >/dev/null
build=$(cd "$build" && pwd)
out=$build/sound-figures.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$out"

(cd "$build" && ./bench_buzz "$work" >/dev/null)
# heard WAV: "first_ms last_ms first_step last_step peak", the steps as shares of the peak.
heard() {
    sox "$1" -t dat - | awk '
        /^;/ { next }
        { t[n] = $1; v[n] = $2; a = $2 < 0 ? -$2 : $2; if (a > peak) peak = a; n++ }
        END {
            for (i = 0; i < n; i++) { a = v[i] < 0 ? -v[i] : v[i]; if (a > peak / 100) { if (first == "") first = i; last = i } }
            ms = 1 / (t[1] - t[0]) / 1000
            for (i = first; i <= first + ms && i < n; i++) { d = v[i] - v[i - 1]; d = d < 0 ? -d : d; if (d > s0) s0 = d }
            for (i = last - ms + 1; i <= last + 1 && i < n; i++) { d = v[i] - v[i - 1]; d = d < 0 ? -d : d; if (d > s1) s1 = d }
            printf "%.2f %.2f %.4f %.4f %.4f\n", t[first] * 1000, t[last] * 1000, s0 / peak, s1 / peak, peak
        }'
}
# bands WAV: the power in each band, from sox's spectrum of the whole file.
bands() {
    sox "$1" -n stat -freq 2>&1 | awk '
        NF == 2 && $1 ~ /^[0-9.]+$/ {
            f = $1; p = $2
            if (f >= 20 && f < 100) b[1] += p; else if (f < 200) b[2] += p; else if (f < 500) b[3] += p
            else if (f < 2000) b[4] += p; else if (f < 4000) b[5] += p; else if (f < 8000) b[6] += p
            else if (f < 12000) b[7] += p; else if (f < 16000) b[8] += p
        }
        END { for (i = 1; i <= 8; i++) printf "%g ", b[i]; print "" }'
}
for sound in square speaker; do
    wav=$work/buzz-$sound.wav
    {
        echo "== $sound: sox stat"
        sox "$wav" -n stat 2>&1
        echo "== $sound: sox stats"
        sox "$wav" -n stats 2>&1
    } >>"$out"
    # EBU R 128's integrated loudness, as ffmpeg measures it.
    lufs=$(ffmpeg -hide_banner -nostats -i "$wav" -af ebur128 -f null - 2>&1 |
        awk '/Integrated loudness/ { getline; print $2 }')
    echo "buzz_${sound}_loudness_lufs $lufs" >>"$out"
    read -r first last step0 step1 peak < <(heard "$wav")
    echo "buzz_${sound}_heard_ms $first $last" >>"$out"
    echo "buzz_${sound}_steps_first_last_ms $step0 $step1" >>"$out"
    echo "buzz_${sound}_bands $(bands "$wav")" >>"$out"
done
awk -v s="$(grep '^buzz_square_bands' "$out" | cut -d' ' -f2-)" \
    -v c="$(grep '^buzz_speaker_bands' "$out" | cut -d' ' -f2-)" 'BEGIN {
        split(s, a, " "); split(c, b, " ")
        split("20-100 100-200 200-500 500-2000 2000-4000 4000-8000 8000-12000 12000-16000", n, " ")
        for (i = 1; i <= 8; i++) printf "band_%s_speaker_against_square_db %.1f\n", n[i], 10 * log(b[i] / a[i]) / log(10)
    }' >>"$out"

# The first buzz's spectrum in pictures, the square wave's above the small speaker's: all of it,
# and its low end (0 to 2 kHz).
spectrogram() {
    sox -M "$work/buzz-square.wav" "$work/buzz-speaker.wav" -n trim 0 0.2 "$@"
}
spectrogram spectrogram -x 640 -Y 530 -z 90 -c "bench/sound.sh" -o "$build/sound-buzz.png" \
    -t "The level's first buzz: square wave (above), small speaker (below)"
spectrogram rate 4000 spectrogram -x 640 -Y 530 -z 90 -c "bench/sound.sh" \
    -o "$build/sound-buzz-low.png" -t "Its low end, 0 to 2 kHz: square wave (above), small speaker (below)"

# What rendering costs: nanoseconds a sample.
(cd "$build" && ./bench_speaker --benchmark_min_time="$(pick 0.5 0.01)" \
    --benchmark_format=csv 2>/dev/null) | awk -F, 'NR > 1 && $1 ~ /"/ {
        gsub(/"/, "", $1); printf "render_%s_ns_per_sample %.2f\n", $1, 1e9 / $7 }' >>"$out"

# The window's CPU in a game, each sound chosen in a settings file of its own.
window() {
    for _ in $(seq "$(pick 3 1)"); do
        for sound in square speaker; do
            mkdir -p "$work/$sound/zarvok"
            echo "sound = $sound" >"$work/$sound/zarvok/zarvok.conf"
            start_game "$build" XDG_CONFIG_HOME="$work/$sound"
            to_menu
            to_game
            echo "game_${sound}_percent $(cpu_percent "$(pick 30 1)")"
            stop_game
        done
    done
}
export -f window start_game wait_window to_menu to_game stop_game cpu_percent pick smoke
export build work
bash tests/e2e/x_server.sh bash -c window >>"$out"

if smoke; then
    echo "bench/sound.sh: ran (smoke: no figures)"
else
    grep -v '^==\|^ \|^[A-Z]' "$out" | grep -E '^(buzz|band|render|game)_'
fi
