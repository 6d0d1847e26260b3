#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The core's best runs in Debian's RetroArch (1.14), on a virtual X server: a game started with
# Space and P, turned with the Shift keys for a while, ended with Ctrl+End, must bring the core's
# message of a new best
# (in RetroArch's log; the screen is captured while it shows, as x11.png and the like, to be
# looked at) and leave its run in RetroArch's save folder, in zarvok-runs/; that run loaded as
# content plays, and its picture near its end (a RetroArch screenshot) is the one the headless
# playback of the same file ends on (zarvok --play FILE --headless). Its screenshots and log stay
# in OUT_DIR.
#   retroarch_best.sh BUILD_DIR OUT_DIR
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

rm -rf "$out"
ra_setup "$out" 'input_auto_game_focus = "1"' "libretro_directory = \"$out/cores\"" \
    "libretro_info_path = \"$out/info\"" 'sort_savefiles_enable = "false"' \
    'fastforward_ratio = "0.0"'
mkdir -p "$out/cores" "$out/info"
cp "$build/zarvok_libretro.so" "$out/cores/"
cp "$build/zarvok_libretro.info" "$out/info/"
core=$out/cores/zarvok_libretro.so
runs=$out/saves/zarvok-runs

# A game: Space, P, 20 s of it turned this way and that, Ctrl+End; the message once the menu is
# back. RetroArch then quits, which unloads the core: the run kept gets its end.
ra_start -L "$core"
sleep 1
xdotool key --window "$ra_window" space
sleep 1.5
xdotool key --window "$ra_window" p
for n in $(seq 40); do
    xdotool key --window "$ra_window" --delay 150 "$([ $((n % 3)) = 0 ] && echo Shift_R || echo Shift_L)"
    sleep 0.35
done
xdotool key --window "$ra_window" ctrl+End
said=""
for n in $(seq 40); do
    sleep 0.25
    said=$(grep -o "New best on [A-Z]*: [0-9]*, 1st" "$out/retroarch.log" | head -n 1) || true
    if [ -n "$said" ]; then
        # The screen while RetroArch shows the message (its notifications are not in its own
        # screenshots, which hold the core's picture alone).
        for shot in 1 2 3; do
            ffmpeg -loglevel error -y -f x11grab -video_size 1280x1024 -i "$DISPLAY" \
                -frames:v 1 "$out/x11-$shot.png" || true
            sleep 0.5
        done
        break
    fi
done
ra_stop
[ -n "$said" ] || fail "no new best in RetroArch's log ($out/retroarch.log)"
echo "ok: the game brought the message \"$said\""
mapfile -t kept < <(find "$runs" -name 'run-*.zrec' 2>/dev/null)
[ "${#kept[@]}" = 1 ] || fail "one run kept in $runs, not ${#kept[@]}"
echo "ok: its run kept as ${kept[0]#"$out/"}"
results=$(cd "$build" && ./zarvok --results "${kept[0]}" --json) ||
    fail "zarvok --results: the kept run is not whole: $results"
score=${said#*: }
grep -qF "\"score\": ${score%%,*}," <<<"$results" ||
    fail "zarvok --results gives no game of the message's score: $results"
echo "ok: zarvok --results gives the game of the message"

# The kept run as content, fast-forwarded: a screenshot half a second before its end, where the
# menu stands still, against the headless playback's last picture.
length=${results#*'"status": '*', "length_ms": '}
length=${length%%,*}
frames=$((length * 60 / 1000 - 30))
ra_start -L "$core" "${kept[0]}" --max-frames="$frames" --max-frames-ss \
    --max-frames-ss-path="$out/content.png"
ra_command FAST_FORWARD
wait "$ra_pid" || true
[ -f "$out/content.png" ] || fail "no screenshot of the kept run played as content"
played=$(cd "$build" && ./zarvok --play "${kept[0]}" --headless | sed -n 's/^frame //p')
[ "$(python3 "$here/../e2e/picture.py" crc "$out/content.png")" = "$played" ] ||
    fail "played as content in RetroArch, the kept run does not show the headless playback's end"
echo "ok: the kept run loaded as content plays to the headless playback's last picture"
