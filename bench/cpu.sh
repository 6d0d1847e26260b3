#!/usr/bin/env bash
# Idle CPU: the game in its menu, and in a game at EASY with no input, 10 s each, as it is and
# with its idle naps switched off (ZARVOK_NO_IDLE=1: the loops spin as on the original machine).
# Prints "name value" lines, in percent of one core.
# usage: cpu.sh BUILD_DIR   (under an X server)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1
for mode in idle busy; do
    extra=()
    [ "$mode" = busy ] && extra=(ZARVOK_NO_IDLE=1)
    start_game "$build" "${extra[@]}"
    to_menu
    echo "menu_${mode}_percent $(cpu_percent 10)"
    to_game
    echo "game_${mode}_percent $(cpu_percent 10)"
    stop_game
done
