#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The keys of the player's choice in the real window, played with xdotool: zarvok --controls
# opens on the controls screen, where Z is added to turn left; Z bound again, to turn right, is
# refused, and so is F12 (the window's own) while a key is awaited; the binding is in the
# settings file. Z held in a game turns the wall, the game given a held left Shift as by the
# Shift key itself: the recording's shift-byte answers are the Shift's, and its headless playback
# (with the bindings and without any) shows the live screenshots' pictures. After a restart Z
# turns as the left Shift does, in one run; back to the game's own keys on the controls screen,
# the file keeps no binding, and in the next run Z holds no Shift. A damaged binding in the file
# is said once and left out. Run it under an X server (xvfb-run).
#   controls.sh GAME_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy ZARVOK_SCREENSHOT_DIR=$work/shots
mkdir -p "$HOME" "$ZARVOK_SCREENSHOT_DIR"
conf=$XDG_CONFIG_HOME/zarvok/zarvok.conf
cd "$game_dir"

# start NAME [OPTION...]: the game in the background, its output in $work/NAME.out and .err.
start() {
    local name=$1
    shift
    ./zarvok "$@" >"$work/$name.out" 2>"$work/$name.err" &
    pid=$!
    began=$SECONDS
    window=$(bash "$here/game_window.sh" 30) || fail "$name: no window"
    xdotool windowfocus --sync "$window"
}
key() { xdotool key --delay 80 "$@"; }
hold() { # KEY SECONDS
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}
shots() { ls "$ZARVOK_SCREENSHOT_DIR" | wc -l; }
# F12, and the screenshot it saved.
shot() {
    local before i
    before=$(shots)
    key F12
    for i in $(seq 100); do
        [ "$(shots)" -gt "$before" ] && break
        sleep 0.1
    done
    [ "$(shots)" -gt "$before" ] || fail "no screenshot after F12"
    ls -t "$ZARVOK_SCREENSHOT_DIR"/*.png | head -n 1
}
# Waits up to 5 s for the settings file to hold (or, with !, not to hold) a line.
kept() {
    local not=
    [ "$1" = ! ] && not=1 && shift
    for _ in $(seq 50); do
        if grep -qxF "$1" "$conf" 2>/dev/null; then [ -z "$not" ] && return 0
        else [ -n "$not" ] && return 0; fi
        sleep 0.1
    done
    return 1
}
# The menu is up 4.5 s after the start; X, which the menu ignores, cuts the title short.
to_menu() {
    local left=$((began + 6 - SECONDS))
    [ "$left" -gt 0 ] && sleep "$left"
    key x && sleep 1
}
# A game at EASY from the menu, its opening over.
to_game() { key p && sleep 3; }
# U (the game's 117, as Ctrl+End gives it, without Ctrl's shift byte), QUIT: the game ends
# within 20 s, with status 0.
finish() {
    key u && sleep 2 && key q
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end"
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}
crc() { python3 "$here/picture.py" crc "$1"; }
# Whether two screenshots show the same around the fort and the innermost rings.
same_wall() { python3 "$here/picture.py" same "$1" "$2" 72 75 129 126; }
# The shift-byte answers of a recording, each once, in order of value.
shift_answers() {
    python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import zrec
print(" ".join(str(v) for v in sorted(set(zrec.answers(open(sys.argv[2], "rb").read(), 3)))))' \
        "$here" "$1"
}
said() { grep -v '^zarvok: screenshot saved as ' "$work/$1.err" || true; }

# ---- The controls screen: Z added to turn left, Z again and F12 refused ----
start bound --controls --record "$work/bound.zrec"
key Right Right Right Right Return z
kept "controls.turn_left = ShiftLeft, PadLB, PadLeft, PadStickLeft, KeyZ" ||
    fail "Z's binding is not in the settings file: $(cat "$conf" 2>&1)"
echo "ok: Z added to turn left on the controls screen, kept in the settings file"
key Down Return z
key Return F12
sleep 1
grep -q '^controls.turn_right' "$conf" && fail "Z bound twice: $(grep controls "$conf")"
[ "$(shots)" -eq 0 ] || fail "F12 took a screenshot while the screen awaited a key"
echo "ok: Z bound twice is refused, and the window's F12 is not taken"
key F2
to_menu
to_game
before=$(shot)
hold z 1.2
after=$(shot)
same_wall "$before" "$after" && fail "Z held turned nothing"
finish
[ -z "$(said bound)" ] || fail "the run said: $(said bound)"
[ "$(shift_answers "$work/bound.zrec")" = "0 2" ] ||
    fail "the game was answered shift bytes $(shift_answers "$work/bound.zrec"), not 0 and 2"
# The headless machine shows what the window showed, with these bindings and with none.
expected=$(printf 'screenshot 1: frame %s\nscreenshot 2: frame %s' "$(crc "$before")" "$(crc "$after")")
./zarvok --play "$work/bound.zrec" --headless >"$work/played" || fail "headless: status $?"
[ "$(grep '^screenshot' "$work/played")" = "$expected" ] ||
    fail "the headless playback's pictures differ: $(cat "$work/played")"
HOME=$work/elsewhere XDG_CONFIG_HOME=$work/elsewhere ./zarvok --play "$work/bound.zrec" \
    --headless >"$work/played-elsewhere"
cmp -s "$work/played" "$work/played-elsewhere" || fail "played without the bindings, it differs"
echo "ok: Z held turned the wall; the game was answered a held left Shift; played back the same"

# ---- After a restart: the left Shift, then Z; back to the game's own keys ----
start restarted --record "$work/restarted.zrec"
to_menu
to_game
first=$(shot)
hold Shift_L 1.2
second=$(shot)
hold z 1.2
third=$(shot)
same_wall "$first" "$second" && fail "the left Shift turned nothing"
same_wall "$second" "$third" && fail "Z, after a restart, turned nothing"
key F2
for _ in $(seq 14); do key Down; done
key Return F2
kept ! "controls.turn_left = ShiftLeft, PadLB, PadLeft, PadStickLeft, KeyZ" ||
    fail "back to the game's own keys, the file still binds Z: $(cat "$conf")"
grep -q '^controls\.' "$conf" && fail "the file keeps a binding: $(grep '^controls' "$conf")"
finish
[ "$(shift_answers "$work/restarted.zrec")" = "0 2" ] ||
    fail "the Shift and Z gave $(shift_answers "$work/restarted.zrec"), not 0 and 2"
./zarvok --play "$work/restarted.zrec" --headless | grep '^screenshot' >"$work/played"
[ "$(cut -d' ' -f4 "$work/played" | tr '\n' ' ')" = \
  "$(crc "$first") $(crc "$second") $(crc "$third") " ] ||
    fail "the restarted run's playback differs: $(cat "$work/played")"
echo "ok: after a restart Z turns as the left Shift does; back to the game's own keys"

# ---- The game's own keys again, and a damaged binding in the file ----
echo 'controls.turn_right = KeyZ, Bogus' >>"$conf"
start own --record "$work/own.zrec"
to_menu
to_game
hold z 1.2
finish
[ "$(said own)" = "zarvok: settings file $conf: line $(grep -c '' "$conf"): \"Bogus\" is no key or pad control (left out) (defaults used for what it could not say; the file stays as it is until the window or the controls change)" ] ||
    fail "the damaged line was not said once: $(said own)"
[ "$(shift_answers "$work/own.zrec")" = 0 ] ||
    fail "Z of the game's own keys gave shift bytes $(shift_answers "$work/own.zrec")"
echo "ok: with the game's own keys Z holds no Shift; a damaged binding is said once, left out"
