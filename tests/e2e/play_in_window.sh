#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Plays the real program in a real window, keys sent by xdotool: the title, the menu, a page, a
# game started with P and turned with Shift, Ctrl+End, and Q. Screenshots (F12) of each screen
# are kept in the given directory. Run it under an X server (xvfb-run).
#   play_in_window.sh GAME_DIR SHOT_DIR
set -euo pipefail
game_dir=$1
shots=$2
rm -rf "$shots"
mkdir -p "$shots"
out=$(mktemp)
trap 'rm -f "$out"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT

cd "$game_dir"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ZARVOK_SCREENSHOT_DIR="$shots" ./zarvok >"$out" &
pid=$!

window=$(timeout 20 xdotool search --sync --name '^Zarvok$' | head -n 1)
xdotool windowfocus --sync "$window"
key() { xdotool key --delay 60 "$@"; }
shot() { # F12, then wait for the picture to be written
    local before
    before=$(ls "$shots" | wc -l)
    key F12
    for _ in $(seq 50); do
        [ "$(ls "$shots" | wc -l)" -gt "$before" ] && return 0
        sleep 0.1
    done
    echo "no screenshot after F12" >&2
    return 1
}

sleep 2 && shot          # the title picture
sleep 4 && shot          # the menu, after the title has faded
key g && sleep 1 && shot # HOW TO PLAY, first page
key space && sleep 1 && key space && sleep 1
key p && sleep 4 && shot # the play screen
xdotool keydown Shift_L && sleep 1.5 && xdotool keyup Shift_L
shot                     # the wall turned
key ctrl+End && sleep 4 && shot # the menu with the score line
key q

status=0
wait "$pid" || status=$?
pid=
echo "exit status $status"
[ "$status" -eq 0 ]

expected=$'\n\nZarvok - \n Where walls are only as strong as the hands that built them.'
[ "$(cat "$out")" == "$expected" ] || { echo "stdout was:"; cat -A "$out"; exit 1; }

mapfile -t pictures < <(ls "$shots"/zarvok-*.png)
[ "${#pictures[@]}" -eq 6 ] || { echo "expected 6 screenshots, got ${#pictures[@]}"; exit 1; }
for i in 0 1 2 3 4 5; do
    for j in $(seq $((i + 1)) 5); do
        cmp -s "${pictures[$i]}" "${pictures[$j]}" && { echo "screens $i and $j are the same"; exit 1; }
    done
done
# Around the fort only the turn can have changed anything: the first segments are still far out.
python3 - "${pictures[3]}" "${pictures[4]}" <<'PY'
import sys, zlib
def rows(path):
    data = open(path, 'rb').read()
    pos, idat = 8, b''
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], 'big')
        if data[pos + 4:pos + 8] == b'IDAT':
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    return [raw[y * 961 + 1:(y + 1) * 961] for y in range(200)]  # filter byte, 320 RGB
def fort(rs):
    return [r[3 * 80:3 * 121] for r in rs[80:121]]
if fort(rows(sys.argv[1])) == fort(rows(sys.argv[2])):
    sys.exit("the wall around the fort did not turn")
PY
echo "6 screens: title, menu, page, play, turned, menu with score"
