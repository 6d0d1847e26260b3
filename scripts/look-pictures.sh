#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Makes docs/look-sharp.png and docs/look-vga.png, the two looks of docs/playing.md side by side:
# the window at 4x (1280x960) on a virtual X server, a game at EASY held by its options (Esc),
# captured by the X server (ffmpeg's x11grab, not F12, which saves the game's own picture) in the
# sharp look and, after F11, in the VGA look; both cut to the same 400x300 of the upper dial, at
# one window pixel a pixel, so that the scan lines are seen as the window shows them.
#   bash scripts/look-pictures.sh [BUILD_DIR]   (default build: zarvok built there)
set -euo pipefail
if [ -z "${ZARVOK_PICTURES_DISPLAY:-}" ]; then
    ZARVOK_PICTURES_DISPLAY=1 exec bash "$(dirname "$0")/../tests/e2e/x_server.sh" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
docs=$PWD/docs
home=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$home"' EXIT
(cd "$build" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" SDL_AUDIODRIVER=dummy \
    ./zarvok --scale 4 --look sharp >/dev/null 2>&1) &
game=$!
for _ in $(seq 200); do
    window=$(xdotool search --name '^Zarvok$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "look-pictures.sh: no window" >&2; exit 1; }
xdotool windowmove "$window" 0 0
sleep 1
xdotool key space
sleep 3
xdotool key p
sleep 7 # past the level's opening flashes
xdotool key Escape
sleep 1
capture() {
    ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size 1280x960 -i "$DISPLAY+0,0" \
        -frames:v 1 -vf crop=400:300:840:80 "$1"
}
capture "$docs/look-sharp.png"
xdotool key F11
sleep 1
capture "$docs/look-vga.png"
ls -l "$docs/look-sharp.png" "$docs/look-vga.png"
