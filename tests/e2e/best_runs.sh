#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The player's runs kept by the real program while xdotool plays INSANE games in its window, in a
# data folder of the script's own: a first game (ended at once, 0) enters `zarvok --best` with its
# score, level and date, the score `--results` and the headless playback give for its run; a
# better one takes the place above it, with a notice over the window's picture that neither
# screenshot holds, and F1 shows the whole table while held; two windows at once play ten more,
# which fill the table, and the worst falls off, its run kept as one of the latest 20 until
# twenty later runs (seventeen short ones more, a game each) are kept. A run with no game, a
# playback, a run with keeping turned off and one whose file cannot be written keep nothing, the
# last saying so once. --play-best plays an entry's run. Run it under an X server.
#   best_runs.sh GAME_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do
        { kill -KILL "$p" && wait "$p"; } 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy ZARVOK_SCREENSHOT_DIR=$work/shots
mkdir -p "$HOME" "$ZARVOK_SCREENSHOT_DIR"
runs=$XDG_DATA_HOME/zarvok/runs
today=$(date +%Y-%m-%d)
cd "$game_dir"

# start NAME [OPTION...]: the game in the background on the X server in DISPLAY, its output in
# $work/NAME.out and .err; sets pid and window once its window is there.
start() {
    local name=$1
    shift
    ./zarvok "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    pids+=("$pid")
    window=$(bash "$here/game_window.sh" 30) || fail "$name: no window"
    xdotool windowfocus --sync "$window"
}
key() { xdotool key --delay 60 "$@"; }
# Past the title, INSANE chosen in the menu (the difficulty is the game's, afresh every run).
to_insane() { sleep 1 && key x && sleep 1.5 && key Down Down Return Return Return && sleep 0.5; }
# A game of SECONDS ended with Ctrl+End, and the menu back with its score (or AFTER seconds for
# it, when a P that comes sooner is to start the next game as soon as the menu looks): at INSANE
# the first segment lands about five seconds in, so 0 for a game ended at once and more after
# eight.
game() { key p && sleep "$1" && key ctrl+End && sleep "${2:-2.5}"; }
# Waits up to 30 s for the game to end; its status goes to $status.
finish() {
    local i
    for i in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end"
    status=0
    wait "$pid" || status=$?
}
kept() { ls "$runs" | grep '\.zrec$' || true; }
# The table's INSANE entries as "SCORE LEVEL DATE RUN GAME" lines, best first; a warning or a
# failure of --best fails the test.
insane() {
    ./zarvok --best >"$work/best" 2>"$work/best.err" || fail "--best: status $?"
    [ -s "$work/best.err" ] && fail "--best said: $(cat "$work/best.err")"
    awk '/^INSANE$/ { on = 1; next } /^[A-Z]+$/ { on = 0 }
         on && $1 ~ /^[0-9]+\.$/ { sub(",", "", $8); print $2, $4, $6, $8, $10 }' "$work/best"
}
# The score and level of game N of the run FILE, as --results proves them; and the headless
# playback's score, which is its last game's.
proven() {
    ./zarvok --results "$1" --json | python3 -c '
import json, sys
r = json.load(sys.stdin)
assert r["recording"]["state"] == "whole" and r["status"] == 0, r
g = r["games"][int(sys.argv[1]) - 1]
print(g["score"], g["level_reached"], r["games"][-1]["score"], len(r["games"]))' "$2"
}
headless_score() { ./zarvok --play "$1" --headless | sed -n 's/^score //p'; }
# Every kept run proves what the table says of it, and its last game's score is the one its
# headless playback prints.
check_entries() {
    local score level date run n got_score got_level last games
    while read -r score level date run n; do
        [ "$date" = "$today" ] || [ "$date" = "$(date +%Y-%m-%d)" ] || fail "$run: dated $date"
        read -r got_score got_level last games < <(proven "$runs/$run" "$n")
        [ "$got_score $got_level" = "$score $level" ] ||
            fail "$run game $n: the table says $score at level $level," \
                "--results $got_score at $got_level"
        [ "$(headless_score "$runs/$run")" = "$last" ] || fail "$run: headless score differs"
    done <<<"$1"
}
window_crc() { python3 "$here/window_picture.py" crc "$window"; }
# Waits up to 10 s for the window to show something else than CRC and keep it for half a
# second; prints what it shows then.
window_changes_from() {
    local now i
    for i in $(seq 50); do
        now=$(window_crc)
        if [ "$now" != "$1" ]; then
            sleep 0.5
            [ "$(window_crc)" = "$now" ] && echo "$now" && return 0
        fi
        sleep 0.2
    done
    return 1
}
# F12, and the name of the screenshot it saved.
shot() {
    local before i
    before=$(ls "$ZARVOK_SCREENSHOT_DIR" | wc -l)
    key F12
    for i in $(seq 100); do
        [ "$(ls "$ZARVOK_SCREENSHOT_DIR" | wc -l)" -gt "$before" ] && break
        sleep 0.1
    done
    ls "$ZARVOK_SCREENSHOT_DIR"/zarvok-*.png | tail -n 1
}

# ---- A first game: INSANE, ended at once ----
start first
to_insane && game 0 && key q
finish
[ "$status" -eq 0 ] || fail "the first run ended with $status: $(cat "$work/first.err")"
[ -s "$work/first.err" ] && fail "the first run said: $(cat "$work/first.err")"
first=$(kept)
[ "$(echo "$first" | wc -l)" -eq 1 ] || fail "not one run kept: $first"
table=$(insane)
[ "$(echo "$table" | wc -l)" -eq 1 ] || fail "the table: $table"
read -r score level _ run n <<<"$table"
[ "$score $level $run $n" = "0 7 $first 1" ] || fail "the first game entered as '$table'"
check_entries "$table"
echo "a first INSANE game: in --best as $table, as --results and the headless playback prove it"

# ---- A better one, above it, with its notice ----
start second
to_insane && key p && sleep 8 && key ctrl+End
# The window shows the menu and the notice; the screenshot, the game's frame buffer, only the menu.
sleep 1
with_notice=$(window_changes_from none) || fail "the window never settled"
shot_with=$(shot)
without=$(window_changes_from "$with_notice") || fail "no notice went away"
shot_without=$(shot)
python3 "$here/picture.py" same "$shot_with" "$shot_without" ||
    fail "the screenshots differ: the notice is in the frame buffer"
xdotool keydown F1
with_table=$(window_changes_from "$without") || fail "F1 showed nothing"
shot_table=$(shot)
xdotool keyup F1
[ "$(window_changes_from "$with_table")" = "$without" ] || fail "the table stayed after F1"
python3 "$here/picture.py" same "$shot_with" "$shot_table" ||
    fail "the table is in the frame buffer"
key q
finish
[ "$status" -eq 0 ] || fail "the second run ended with $status: $(cat "$work/second.err")"
second=$(comm -13 <(echo "$first") <(kept))
table=$(insane)
[ "$(echo "$table" | wc -l)" -eq 2 ] || fail "the table: $table"
read -r better _ _ run _ <<<"$table"
[ "$better" -gt 0 ] && [ "$run" = "$second" ] || fail "the better game is not first: $table"
[ "$(echo "$table" | sed -n 2p | cut -d' ' -f4)" = "$first" ] || fail "the first fell: $table"
check_entries "$table"
echo "a better game, $better, above it; its notice over the window's picture for a few seconds," \
    "F1 the table while held, neither in a screenshot"

# ---- Two windows at once, five games each, while --best reads the folder ----
display_file=$(mktemp -p "$work")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
pids+=($!)
for _ in $(seq 600); do [ -s "$display_file" ] && break; sleep 0.1; done
other=:$(head -n 1 "$display_file")
play_five() {
    start "$1"
    to_insane
    for _ in 1 2 3 4 5; do game 8 1; done
    key q
    finish
    [ "$status" -eq 0 ] || fail "$1 ended with $status: $(cat "$work/$1.err")"
}
play_five third &
third_player=$!
DISPLAY=$other play_five fourth &
fourth_player=$!
sleep 20
[ "$(insane)" = "$table" ] || fail "--best beside two runs being played: $(insane)"
wait "$third_player" || fail "the third run"
wait "$fourth_player" || fail "the fourth run"
[ "$(kept | wc -l)" -eq 4 ] || fail "runs lost or left: $(kept)"
for run in $(comm -13 <(printf '%s\n' "$first" "$second" | sort) <(kept)); do
    read -r _ _ _ games < <(proven "$runs/$run" 1)
    [ "$games" -eq 5 ] || fail "$run holds $games games, not 5"
done
table=$(insane)
[ "$(echo "$table" | wc -l)" -eq 10 ] || fail "the table is not full: $table"
echo "$table" | grep -q " $first " && fail "the worst game did not fall off: $table"
[ -e "$runs/$first" ] || fail "the worst game's run is gone, but it is one of the latest 20"
check_entries "$table"
echo "two windows at once, ten games: the table full, the worst game off it, its run kept"

# ---- Twenty later runs: the first run, with no game in the table, goes ----
# Seventeen short runs more, a game each ended within two seconds, played in two windows side by
# side: each game a tenth of a second longer than the one before, so that no two are the same
# game (the table counts a game that two runs hold once).
play_short() {
    start "short$1"
    sleep 1 && key x && sleep 1.5
    game "$(echo "$1" | awk '{print 0.2 + $1 / 10}')"
    key q
    finish
    [ "$status" -eq 0 ] || fail "short$1 ended with $status: $(cat "$work/short$1.err")"
}
play_shorts() { for n in "$@"; do play_short "$n"; done; }
play_shorts $(seq 1 9) &
one_lane=$!
DISPLAY=$other play_shorts $(seq 10 17) &
other_lane=$!
wait "$one_lane" || fail "the short runs in the first window"
wait "$other_lane" || fail "the short runs in the second window"
[ ! -e "$runs/$first" ] || fail "the first run is still there"
[ "$(kept | wc -l)" -eq 20 ] || fail "not the 20 latest runs: $(kept)"
# A run with no game: its own file goes.
start empty
sleep 1 && key x && sleep 1.5 && key q
finish
[ "$(kept | wc -l)" -eq 20 ] || fail "not the 20 latest runs after a run with no game: $(kept)"
[ "$(insane)" = "$table" ] || fail "the table changed"
echo "twenty later runs: the first run removed, the run with no game too, the table as it was"

# ---- Nothing kept: keeping turned off, a playback, a file that cannot be written ----
before=$(kept)
start off --no-keep-runs
to_insane && game 0 && key q
finish
mkdir -p "$XDG_CONFIG_HOME/zarvok"
printf 'keep_runs = false\n' >"$XDG_CONFIG_HOME/zarvok/zarvok.conf"
start setting
to_insane && game 0 && key q
finish
[ "$(kept)" = "$before" ] || fail "a run was kept with keeping off"
grep -q '^keep_runs = false$' "$XDG_CONFIG_HOME/zarvok/zarvok.conf" || fail "the setting was lost"
rm "$XDG_CONFIG_HOME/zarvok/zarvok.conf"
echo "--no-keep-runs and keep_runs = false: nothing kept"

read -r best _ _ best_run _ <<<"$(echo "$table" | head -n 1)"
status=0
./zarvok --play-best insane --headless >"$work/play.out" 2>"$work/play.err" || status=$?
[ "$status" -eq 0 ] &&
    [ "$(sed -n 's/^score //p' "$work/play.out")" = "$(headless_score "$runs/$best_run")" ] ||
    fail "--play-best insane: $status $(cat "$work/play.err")"
grep -q "^zarvok: playing $best_run from its start: INSANE's 1st best, $best, is its game" \
    "$work/play.err" || fail "--play-best said: $(cat "$work/play.err")"
status=0
./zarvok --play-best hard 2 >"$work/play.out" 2>"$work/play.err" || status=$?
[ "$status" -eq 2 ] && [ "$(cat "$work/play.err")" = \
    "zarvok: HARD has no 2nd best run: the table holds 0 of it" ] ||
    fail "--play-best hard 2: $status $(cat "$work/play.err")"
status=0
timeout 60 ./zarvok --play-best insane 10 --speed 20 >/dev/null 2>"$work/play.err" || status=$?
[ "$status" -eq 0 ] || fail "--play-best insane 10 in the window: $status $(cat "$work/play.err")"
[ "$(kept)" = "$before" ] || fail "a playback kept a run"
echo "--play-best: the entry's run played, headless and in the window; no such entry, status 2"

# A file-size limit of nothing stands for a full disk: the game plays on, the run is not kept,
# and that is said once. (Its output goes through pipes: the limit holds for what it writes.)
(ulimit -f 0 && exec ./zarvok) > >(cat >"$work/full.out") 2> >(cat >"$work/full.err") &
pid=$!
pids+=("$pid")
window=$(bash "$here/game_window.sh" 30) || fail "full: no window"
xdotool windowfocus --sync "$window"
to_insane && game 0 && key q
finish
sleep 0.5 # the pipes' readers
[ "$status" -eq 0 ] || fail "a full disk: status $status ($(cat "$work/full.err"))"
grep -q 'Where walls are only as strong' "$work/full.out" || fail "a full disk: the game stopped"
said="^zarvok: the run is not kept: cannot write $runs/run-[0-9-]*\.zrec: File too large$"
[ "$(wc -l <"$work/full.err")" -eq 1 ] && grep -q "$said" "$work/full.err" ||
    fail "a full disk: said '$(cat "$work/full.err")'"
[ "$(kept)" = "$before" ] || fail "a full disk: a part of a run was left"
echo "a full disk: played on, said once that the run is not kept, nothing left"
