#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The real program recorded while xdotool plays it in a window (the menu, a page, an AVERAGE game
# turned with Shift, the in-game options, Ctrl+End, QUIT), with F12 screenshots along the way;
# then the recording played back without a window (the same screenshots, by their checksums, and
# a score) and in a window at its recorded pace (the same screenshot files, byte for byte). Runs
# ended by SIGTERM and SIGKILL leave recordings that play to where they stopped. What --results
# proves of each agrees with its headless playback. Run it under an X server (xvfb-run). The
# recordings and screenshots stay in the given directory.
#   record_and_play.sh GAME_DIR WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/live" "$work/window"
work=$(cd "$work" && pwd)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cd "$game_dir"
export SDL_AUDIODRIVER=dummy

# Starts the game with the given options; its screenshots go to $shots.
start() {
    ZARVOK_SCREENSHOT_DIR=$shots ./zarvok "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(bash "$here/game_window.sh")
    xdotool windowfocus --sync "$window"
}
key() { xdotool key --delay 60 "$@"; }
shot() { # F12, then wait for the picture to be written
    local before
    before=$(ls "$shots" | wc -l)
    key F12
    for _ in $(seq 50); do
        [ "$(ls "$shots" | wc -l)" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "no screenshot after F12"
}
finish() { # waits for the game; its exit status goes to $status
    status=0
    wait "$pid" 2>/dev/null || status=$?
    pid=
}
# The CRC-32 of a screenshot's RGB picture, as the headless playback reports it.
checksum() { python3 "$here/picture.py" crc "$1"; }

# ---- The live run, recorded ----
shots=$work/live
began=$EPOCHREALTIME
start --record "$work/run.zrec"
sleep 2 && shot                  # the title
sleep 3.5 && shot                # the menu
key r && sleep 1 && shot         # READ THIS!, first page
key space && sleep 0.5 && key space && sleep 1
key Down Down && key Return      # AVERAGE
key p && sleep 3 && shot         # the play screen
xdotool keydown Shift_L && sleep 1.2 && xdotool keyup Shift_L
shot                             # turned
xdotool keydown Control_L keydown Shift_R && sleep 0.8 && xdotool keyup Shift_R keyup Control_L
key Escape && sleep 0.5 && key m && sleep 0.5 && shot # the in-game options
key Escape && sleep 8
key ctrl+End && sleep 4 && shot  # the menu with the score
key q
finish
live_seconds=$(python3 -c "print(round($EPOCHREALTIME - $began, 2))")
[ "$status" -eq 0 ] || fail "the recorded run ended with status $status"
grep -v '^zarvok: screenshot saved as ' "$work/err" && fail "the recorded run said more"
mapfile -t live < <(ls "$shots"/zarvok-*.png)
[ "${#live[@]}" -eq 7 ] || fail "expected 7 screenshots, got ${#live[@]}"
bytes=$(stat -c %s "$work/run.zrec")
echo "recorded $bytes bytes in $live_seconds s"

# ---- Played back without a window ----
status=0
./zarvok --play "$work/run.zrec" --headless >"$work/headless" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the headless playback ended with status $status: $(cat "$work/err")"
[ -s "$work/err" ] && fail "the headless playback said: $(cat "$work/err")"
grep -q 'Where walls are only as strong as the hands that built them.' "$work/headless" ||
    fail "no farewell in the headless playback"
score=$(sed -n 's/^score \([0-9]*\)$/\1/p' "$work/headless")
[ "${score:-0}" -gt 0 ] || fail "no score in the headless playback: $(cat "$work/headless")"
for i in "${!live[@]}"; do
    expected="screenshot $((i + 1)): frame $(checksum "${live[$i]}")"
    grep -qx "$expected" "$work/headless" || fail "headless: no '$expected'"
done
python3 "$here/results_agree.py" ./zarvok "$work/run.zrec" whole >/dev/null ||
    fail "--results of the run disagrees with its headless playback"
echo "headless: 7 screenshots with the live checksums, score $score (the score screenshot matches)"

# ---- Played back in a window, at its recorded pace, keys and clicks sent meanwhile ----
shots=$work/window
began=$EPOCHREALTIME
start --play "$work/run.zrec" --screenshots
# The player's keys and mouse are not the game's while a recording plays.
for _ in $(seq 6); do
    sleep 1.5
    key space q Down Return p 2>/dev/null || true
    xdotool mousemove --window "$window" 300 300 click 1 mousemove_relative 40 40 2>/dev/null || true
done
finish
played_seconds=$(python3 -c "print(round($EPOCHREALTIME - $began, 2))")
[ "$status" -eq 0 ] || fail "the window playback ended with status $status"
for picture in "${live[@]}"; do
    cmp -s "$picture" "$shots/$(basename "$picture")" || fail "window: $(basename "$picture") differs"
done
[ "$(ls "$shots" | wc -l)" -eq 7 ] || fail "window: not 7 screenshots"
# The playback waits for each recorded answer's time: it lasts as long as the run. That it
# played what was recorded the screenshots say, byte for byte; its pace is measured through the
# machine, whose load may hold up the start or the end of either program for seconds: a
# playback that did not wait would take a few seconds, one at half the pace twice as long.
python3 -c "import sys; a, b = map(float, sys.argv[1:]); sys.exit(not a - 5 <= b <= a * 1.2 + 2)" \
    "$live_seconds" "$played_seconds" || fail "the run took $live_seconds s, its playback $played_seconds s"
echo "window: the 7 screenshots again, identical; $played_seconds s against $live_seconds s live"

# Without --screenshots a playback writes none of the recorded ones; the player's F12 still works.
shots=$work/window-plain
mkdir "$shots"
start --play "$work/run.zrec" --speed 4
sleep 1 && shot
finish
[ "$status" -eq 0 ] || fail "the plain playback ended with status $status"
[ "$(ls "$shots" | wc -l)" -eq 1 ] || fail "plain playback: $(ls "$shots" | wc -l) screenshots, not 1"
echo "window without --screenshots: only the player's own F12 saved a picture"

# ---- Runs ended from outside ----
shots=$work/live
for signal in TERM KILL; do
    start --record "$work/$signal.zrec"
    sleep 6 && key p && sleep 3
    kill -"$signal" "$pid"
    finish
    status=0
    ./zarvok --play "$work/$signal.zrec" --headless >"$work/headless" 2>"$work/err" || status=$?
    if [ "$signal" = TERM ]; then
        [ "$status" -eq 0 ] || fail "SIGTERM: playback status $status: $(cat "$work/err")"
        [ -s "$work/err" ] && fail "SIGTERM: the playback said: $(cat "$work/err")"
    else
        [ "$status" -eq 3 ] || fail "SIGKILL: playback status $status"
        grep -q '^zarvok: the recording has no end marker' "$work/err" || fail "SIGKILL: no note"
    fi
    grep -q '^frame [0-9a-f]\{8\}$' "$work/headless" || fail "$signal: no last frame"
    state=whole
    [ "$signal" = KILL ] && state=cut
    python3 "$here/results_agree.py" ./zarvok "$work/$signal.zrec" "$state" >/dev/null ||
        fail "SIG$signal: --results disagrees with the headless playback"
    echo "SIG$signal: played to where it stopped, status $status"
done
