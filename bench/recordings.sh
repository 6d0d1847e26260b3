#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The figures of docs/performance.md for recordings: how large a recording grows per minute of play, and how
# fast zarvok-export turns one into a clip, as a multiple of real time. Builds build-bench with
# zarvok-export, plays two runs of about 90 s each in a window on a virtual X server with xdotool
# (one by the keys alone, one turning by the mouse, which moves all the time), and exports the
# first to each kind of clip. Raw figures go to BUILD_DIR/recording-figures.txt.
#   bash bench/recordings.sh [--smoke] [BUILD_DIR]   (default build-bench)
#   --smoke   runs of 3 s, every step once: shows that it still works; no figure is claimed
set -euo pipefail
cd "$(dirname "$0")/.."
play_seconds=80
smoke=
if [ "${1:-}" = --smoke ]; then
    smoke=1 play_seconds=3
    shift
fi
build=${1:-build-bench}
bash scripts/deps.sh play test export
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_BENCH=ON -DZARVOK_EXPORT=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarvok zarvok-export zarvok_data >/dev/null
build=$(cd "$build" && pwd)
out=$build/recording-figures.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data # the runs the window keeps besides --record, gone with the rest

play() { # play.sh-like run of about 90 s; $1: keys or mouse; $2: the recording
    cat >"$work/play.sh" <<SCRIPT
set -e
cd "$build"
SDL_AUDIODRIVER=dummy ./zarvok --record "$2" >/dev/null 2>&1 &
pid=\$!
w=\$(timeout 20 xdotool search --sync --name '^Zarvok\$' | head -n 1)
xdotool windowfocus --sync "\$w"
sleep 6
xdotool key --delay 80 Down Down Return p
began=\$(date +%s)
while [ \$((\$(date +%s) - began)) -lt $play_seconds ]; do
    if [ "$1" = mouse ]; then
        xdotool mousedown 1
        for i in \$(seq 40); do xdotool mousemove_relative -- \$((i % 3 ? 3 : -4)) 0; sleep 0.02; done
        xdotool mouseup 1
    else
        xdotool keydown Shift_L; sleep 0.4; xdotool keyup Shift_L
        xdotool keydown Control_L keydown Shift_R; sleep 0.3; xdotool keyup Shift_R keyup Control_L
        sleep 0.3
    fi
    xdotool key --delay 80 p # a new game once one is lost
done
xdotool key ctrl+End; sleep 3; xdotool key q
wait \$pid
SCRIPT
    bash tests/e2e/x_server.sh bash "$work/play.sh"
}

{
    echo "machine: $(nproc) x $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), load $(cut -d' ' -f1 /proc/loadavg)"
    for kind in keys mouse; do
        play "$kind" "$work/$kind.zrec"
        # The run's length, as the exporter reads it from the recording.
        length=$(cd "$build" && ./zarvok-export "$work/$kind.zrec" "$work/length-$kind.gif" 2>&1 |
                 sed -n 's/.* frames, \([0-9.]*\) s of play.*/\1/p')
        bytes=$(stat -c %s "$work/$kind.zrec")
        echo "recording, $kind: $bytes bytes for $length s: $(python3 -c "print(round($bytes * 60 / $length))") bytes a minute"
    done
    for clip in webm mp4 gif; do
        (cd "$build" && /usr/bin/time -f "%e %U %S" ./zarvok-export "$work/keys.zrec" \
            "$work/clip.$clip" 2>"$work/time" >/dev/null) || true
        read -r wall user system < <(tail -n 1 "$work/time")
        length=$(sed -n 's/.* frames, \([0-9.]*\) s of play.*/\1/p' "$work/time" | tail -n 1)
        echo "export .$clip: $length s of play in $wall s ($user s user, $system s system): $(python3 -c "print(round($length / $wall, 1))")x real time, $(stat -c %s "$work/clip.$clip") bytes"
    done
} >"$out"
if [ -n "$smoke" ]; then
    # Two recordings and three clips, each with its figures read.
    [ "$(grep -cE '^(recording, [a-z]+: [0-9]+ bytes for [0-9.]+ s: [0-9]+ bytes a minute|export \.[a-z0-9]+: [0-9.]+ s of play in [0-9.]+ s \(.*\): [0-9.]+x real time, [0-9]+ bytes)$' "$out")" -eq 5 ] ||
        { cat "$out"; echo "bench smoke: recordings.sh did not read every figure" >&2; exit 1; }
    echo "bench smoke: recordings.sh ran every step (figures not claimed)"
else
    cat "$out"
fi
