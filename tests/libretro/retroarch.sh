#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The core in Debian's RetroArch (1.14), started with no content on a virtual X server, and its
# pictures compared with the headless machine's of the same moments (the test frontend's
# --picture and --state-picture): the title after 120 frames; the menu after 200 frames, Space
# typed into RetroArch's window (game focus on); a game started with Space and P, paused through
# RetroArch's network commands, its screenshot against the moment of the save state RetroArch
# saves; and that state loaded again after the game went on: the same picture as before (the
# state's moment, or a frame later); and a damaged state loaded, whose refusal must be in
# RetroArch's log file. Its screenshots and logs stay in OUT_DIR.
#   retroarch.sh BUILD_DIR OUT_DIR
set -euo pipefail
if [ -z "${ZARVOK_RETROARCH_DISPLAY:-}" ]; then
    # RetroArch aborts without a D-Bus session.
    ZARVOK_RETROARCH_DISPLAY=1 exec bash "$(dirname "$0")/../e2e/x_server.sh" \
        dbus-run-session -- bash "$0" "$@"
fi
build=$(cd "$1" && pwd)
out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/libretro/retroarch_lib.sh
source "$here/retroarch_lib.sh"
fail() {
    echo "FAIL: $*" >&2
    [ -n "${ra_pid:-}" ] && kill -KILL "$ra_pid" 2>/dev/null
    exit 1
}
checksum() { python3 "$here/../e2e/picture.py" crc "$1"; }
headless() { (cd "$build" && ./zarvok_libretro_frontend "$@"); }

rm -rf "$out"
# RetroArch knows a core's save states from its .info, which it finds only for a core of its
# cores directory.
ra_setup "$out" 'input_auto_game_focus = "1"' "libretro_directory = \"$out/cores\"" \
    "libretro_info_path = \"$out/info\""
mkdir -p "$out/cores" "$out/info"
cp "$build/zarvok_libretro.so" "$out/cores/"
cp "$build/zarvok_libretro.info" "$out/info/"
core=$out/cores/zarvok_libretro.so

# The title, after 120 frames.
ra_run -L "$core" --max-frames=120 --max-frames-ss --max-frames-ss-path="$out/title.png" || true
[ -f "$out/title.png" ] || fail "no screenshot of the title (log: $out/retroarch.log)"
[ "$(checksum "$out/title.png")" = "$(headless --picture 120)" ] ||
    fail "the title is not the headless machine's title"
echo "ok: the title, 120 frames in"

# The menu after a key: Space ends the title at once (it would last until frame 270).
ra_start -L "$core" --max-frames=200 --max-frames-ss --max-frames-ss-path="$out/menu.png"
xdotool key --window "$ra_window" space
wait "$ra_pid" || true
[ -f "$out/menu.png" ] || fail "no screenshot of the menu"
menu=$(checksum "$out/menu.png")
[ "$menu" = "$(headless --picture 200:40)" ] || fail "the menu is not the headless machine's"
[ "$menu" != "$(headless --picture 200)" ] || fail "the menu came without the key"
echo "ok: the menu, after a key"

# A game: Space, then P for PLAY; paused in the level, saved, and loaded again later.
ra_start -L "$core"
sleep 1
xdotool key --window "$ra_window" space
sleep 1.5
xdotool key --window "$ra_window" p
sleep 5
ra_command PAUSE_TOGGLE
sleep 0.5
ra_screenshot paused || fail "no screenshot of the paused game"
ra_command SAVE_STATE FRAMEADVANCE
state=$out/states/Zarvok.state
for _ in $(seq 50); do [ -s "$state" ] && break; sleep 0.1; done
sleep 0.5
[ -s "$state" ] || fail "RetroArch saved no state (log: $out/retroarch.log)"
cp "$state" "$out/saved.state"
ra_screenshot after_save || fail "no screenshot after the save"
ra_command PAUSE_TOGGLE
sleep 2
ra_command PAUSE_TOGGLE
ra_screenshot later || fail "no screenshot of the game going on"
ra_command LOAD_STATE FRAMEADVANCE
# RetroArch loads a state in a task of its own, which may end before the frame advanced with it
# or after it: then the picture it shows again, paused, is the state's moment itself. The task
# is awaited by what the screen shows.
loaded() {
    local shown
    shown=$(checksum "$out/after_load.png")
    [ "$shown" = "$(checksum "$out/after_save.png")" ] || [ "$shown" = "$(checksum "$out/paused.png")" ]
}
for _ in $(seq 10); do
    sleep 0.5
    ra_screenshot after_load || fail "no screenshot after the load"
    loaded && break
done
ra_stop

paused=$(checksum "$out/paused.png")
[ "$paused" = "$(headless --state-picture "$out/saved.state")" ] ||
    fail "the paused game is not the headless machine's picture of the state's moment"
[ "$paused" != "$menu" ] || fail "P started no game"
echo "ok: a game started by keys, its picture that of the state's moment"
later=$(checksum "$out/later.png")
if [ "$later" = "$(checksum "$out/after_save.png")" ] || [ "$later" = "$paused" ]; then
    fail "the game stood still: the state's load would show nothing"
fi
loaded || fail "loaded through RetroArch, the state gives another picture"
echo "ok: a state saved and loaded through RetroArch gives the same picture"

# RetroArch's log is the core's too, though RetroArch sets the environment again once the game
# runs: a damaged state loaded, the core's refusal is in RetroArch's log file (log_to_file), not
# on its standard error.
ra_setup "$out/log" "libretro_directory = \"$out/cores\"" "libretro_info_path = \"$out/info\"" \
    'log_to_file = "true"' 'log_to_file_timestamp = "false"' "log_dir = \"$out/log/logs\""
mkdir -p "$ra_dir/logs"
ra_start -L "$core"
printf 'a damaged state %.0s' $(seq 100) >"$ra_dir/states/Zarvok.state"
refusal="[zarvok] the save state is not loaded: not a save state of Zarvok"
# (the network commands are taken once RetroArch has started them: asked again until then)
for _ in $(seq 30); do
    ra_command LOAD_STATE
    grep -qF "$refusal" "$ra_dir/logs/retroarch.log" 2>/dev/null && break
    sleep 0.7
done
ra_stop
grep -qF "$refusal" "$ra_dir/logs/retroarch.log" ||
    fail "the core's refusal of a damaged state is not in RetroArch's log ($ra_dir/logs)"
! grep -q "zarvok (" "$ra_dir/retroarch.log" ||
    fail "the core wrote to RetroArch's standard error: $(grep "zarvok (" "$ra_dir/retroarch.log")"
echo "ok: the refusal of a damaged state in RetroArch's log file"
