#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The Windows download (dist/zarvok-VERSION-windows-x64.zip, the newest) unpacked in an empty
# directory, its GUI program in a real window under Wine, started from a directory that is not
# its own: the title shows (a picture of the screen is kept), F12 saves a screenshot
# in the Pictures folder's Zarvok folder whose picture is the one the recording of the run gives
# there, Q at the menu says the farewell and ends with status 0. A game played in it is kept in
# the runs folder, and the console program's --best names it. Then the console program
# recording under `wine cmd /c`, stopped by Ctrl+C: its recording plays. Last, the GUI program
# alone in a directory, without its data files: a message box says why. Run it under an X server
# (run.sh does). Pictures of the screen go to WORK_DIR.
#   window.sh WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/windows/wine.sh
source "$here/wine.sh"
wine_start
out=$(mkdir -p "$1" && cd "$1" && pwd)
work=$(mktemp -d)
pid=
at_exit '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"'
# shellcheck disable=SC2012 # the names are ours
zip=$(ls -t "$root"/dist/zarvok-*-windows-x64.zip 2>/dev/null | head -1)
[ -n "$zip" ] || fail "no dist/zarvok-*-windows-x64.zip: run bash scripts/build-windows.sh"
mkdir "$work/unpacked" "$work/elsewhere"
(cd "$work/unpacked" && unzip -q "$zip")
game=$(echo "$work"/unpacked/zarvok-*)
for file in zarvok.exe zarvok-console.exe Data1.dat epic2.sbm epic4.sbm README.txt COPYING.txt \
    NOTICES.txt SOURCE.txt; do
    [ -f "$game/$file" ] || fail "$(basename "$zip") has no $file"
done
cd "$work/elsewhere"

key() { xdotool key --delay 80 "$@"; }
# A picture of the whole screen.
grab() { ffmpeg -loglevel error -y -f x11grab -i "$DISPLAY" -frames:v 1 "$1"; }
# Whether a tenth of the screen is lit.
lit() {
    ffmpeg -loglevel error -f x11grab -i "$DISPLAY" -frames:v 1 -pix_fmt gray -f rawvideo - |
        python3 -c 'import sys; d = sys.stdin.buffer.read(); sys.exit(sum(b > 40 for b in d) * 10 < len(d))'
}
# The CRC-32 of a screenshot's RGB picture, as the headless playback reports it.
checksum() { python3 "$root/tests/e2e/picture.py" crc "$1"; }

# ---- The GUI program from another directory: title, F12, Q ----
# The user's Pictures folder, in the prefix (C:\users\NAME\Pictures\Zarvok), emptied first.
pictures=$WINEPREFIX/drive_c/users/$(id -un)/Pictures/Zarvok
rm -rf "$pictures"
wine "$game/zarvok.exe" --record run.zrec >"$work/out" 2>"$work/err" &
pid=$!
timeout 60 xdotool search --sync --name '^Zarvok$' >/dev/null || fail "no window"
# The window opens black; the title fades in once the program has started (a few seconds under
# Wine).
for _ in $(seq 60); do
    lit && break
    sleep 0.5
done
lit || fail "the title did not show"
sleep 2
grab "$out/title.png"
key F12
shot=
for _ in $(seq 50); do
    shot=$(ls "$pictures"/zarvok-000.png 2>/dev/null) && break
    sleep 0.1
done
[ -n "$shot" ] || fail "no screenshot in Pictures\\Zarvok after F12 ($(cat "$work/err"))"
cp "$shot" "$out/f12.png"
# Q ends the title and, at the menu, the program. (Under Wine on a virtual X server the title
# lasts twice as long as natively: its frames are slow to show.)
key q
sleep 3
if kill -0 "$pid" 2>/dev/null; then
    grab "$out/menu.png"
    key q
fi
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "Q did not end the program"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Q: status $status ($(cat "$work/err"))"
tr -d '\r' <"$work/out" | grep -q 'Where walls are only as strong as the hands that built them.' ||
    fail "no farewell on standard output: $(cat "$work/out")"
[ -f run.zrec ] || fail "the recording is not in the directory the program was started from"
ls "$game"/*.zrec >/dev/null 2>&1 && fail "a recording went beside the program"
(cd "$native" && ./zarvok --play "$work/elsewhere/run.zrec" --headless) >"$work/played" ||
    fail "the GUI program's recording does not play natively"
expected="screenshot 1: frame $(checksum "$out/f12.png")"
grep -qx "$expected" "$work/played" || fail "F12's picture is not the recording's: '$expected' not in $(cat "$work/played")"
echo "window: title, F12 in Pictures\\Zarvok ($expected), Q: farewell and status 0"

# ---- A game kept in the runs folder, %LOCALAPPDATA%\Zarvok\runs ----
runs=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")/Zarvok/runs
rm -rf "$runs"
wine "$game/zarvok.exe" >"$work/out" 2>"$work/err" &
pid=$!
timeout 60 xdotool search --sync --name '^Zarvok$' >/dev/null || fail "no window for a kept run"
for _ in $(seq 60); do
    lit && break
    sleep 0.5
done
# X ends the title and the menu ignores it; a game at EASY, ended at once, then QUIT.
sleep 2 && key x && sleep 4 && key p && sleep 3 && key ctrl+End && sleep 5 && key q
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "the kept run did not end"
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the kept run: status $status ($(cat "$work/err"))"
kept=$(ls "$runs"/run-*.zrec 2>/dev/null) || fail "no run kept in $runs ($(cat "$work/err"))"
[ "$(echo "$kept" | wc -l)" -eq 1 ] || fail "not one run kept: $kept"
wine "$game/zarvok-console.exe" --best 2>"$work/err" | tr -d '\r' >"$work/best" ||
    fail "--best: $(cat "$work/err")"
entry=$(sed -n '/^EASY$/{n;p}' "$work/best")
score=$( (cd "$native" && ./zarvok --results "$kept" --json) |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["games"][-1]["score"])')
[[ "$entry" == "  1. "*" $score  level  1 "*"$(basename "$kept"), game 1" ]] ||
    fail "--best under Wine: '$entry', the run's replay: $score"
echo "a run kept in %LOCALAPPDATA%\\Zarvok\\runs: in --best as '$entry', as its replay proves"

# ---- Ctrl+C through cmd during a recording ----
setsid wine cmd /c "$game/zarvok-console.exe" --record ctrl-c.zrec >"$work/out" 2>"$work/err" &
pid=$!
timeout 60 xdotool search --sync --name '^Zarvok$' >/dev/null || fail "no window for Ctrl+C"
sleep 2
kill -INT -- "-$pid"
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "Ctrl+C did not end the program"
wait "$pid" || status=$?
pid=
[ -f ctrl-c.zrec ] || fail "Ctrl+C: no recording"
status_played=0
(cd "$native" && ./zarvok --play "$work/elsewhere/ctrl-c.zrec" --headless) >"$work/played" \
    2>"$work/err" || status_played=$?
[ "$status_played" -eq 0 ] || fail "Ctrl+C's recording: status $status_played ($(cat "$work/err"))"
# The program itself ends too, its window with it (under Wine closing a window takes a second or
# two; the watcher ends the program two seconds after Ctrl+C at the latest).
for _ in $(seq 150); do
    xdotool search --onlyvisible --name '^Zarvok$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Zarvok$' >/dev/null && fail "Ctrl+C: the window stays"
echo "Ctrl+C through cmd: status $status, the recording plays to its end marker"

# ---- Without its data files: a message box ----
mkdir "$work/alone"
cp "$game/zarvok.exe" "$work/alone/"
wine "$work/alone/zarvok.exe" >"$work/out" 2>"$work/err" &
pid=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zarvok$' | tail -1) ||
    fail "no message box"
size=$(xwininfo -id "$box" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
# A line or three of text and a button, not the game's window.
[ "${size#*x}" -lt 300 ] || fail "a window of $size, not a message box"
grab "$out/message-box.png"
key Return
status=0
timeout 30 tail --pid="$pid" -f /dev/null || fail "the message box did not end the program"
wait "$pid" || status=$?
pid=
[ "$status" -eq 1 ] || fail "without data files: status $status, not 1 ($(cat "$work/err"))"
cat "$work/out" "$work/err" | grep -q 'Data1.dat' ||
    fail "without data files, nothing names Data1.dat: $(cat "$work/out" "$work/err")"
echo "without its data files: a message box ($size) and status 1"
