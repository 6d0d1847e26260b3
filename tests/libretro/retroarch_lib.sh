# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Sourced by the scripts that run Debian's RetroArch (1.14) with the core, on the X server and
# D-Bus session they run under: a configuration of their own in $ra_dir (no sound device, its
# network commands on 127.0.0.1, nothing saved on exit, no D-Bus screensaver or GameMode calls,
# which abort this RetroArch when the session has no such service), and ways to send it its
# commands and to wait for what it writes.
# shellcheck shell=bash

# ra_setup DIR [CONFIG LINE...]: the configuration, with the lines given added.
ra_setup() {
    ra_dir=$1
    shift
    mkdir -p "$ra_dir"/{home,shots,states,saves,system}
    {
        echo 'audio_driver = "null"'
        echo 'input_driver = "x"'
        echo 'menu_driver = "rgui"'
        echo 'pause_nonactive = "false"'
        echo 'config_save_on_exit = "false"'
        # QUIT quits at once, unloading the core (this RetroArch takes it only when told twice
        # otherwise).
        echo 'quit_press_twice = "false"'
        echo 'suspend_screensaver_enable = "false"'
        echo 'gamemode_enable = "false"'
        echo 'video_gpu_screenshot = "false"'
        echo 'savestate_file_compression = "false"'
        echo 'network_cmd_enable = "true"'
        echo 'network_cmd_port = "55355"'
        # Frames at the core's rate, as with a display of that rate.
        echo 'vrr_runloop_enable = "true"'
        echo "screenshot_directory = \"$ra_dir/shots\""
        echo "savestate_directory = \"$ra_dir/states\""
        echo "savefile_directory = \"$ra_dir/saves\""
        echo "system_directory = \"$ra_dir/system\""
        for line in "$@"; do echo "$line"; done
    } >"$ra_dir/extra.cfg"
}

# ra_run ARGS...: RetroArch with that configuration after its default one, its log in
# $ra_dir/retroarch.log; in the foreground.
ra_run() {
    HOME=$ra_dir/home retroarch -v --appendconfig="$ra_dir/extra.cfg" "$@" \
        >>"$ra_dir/retroarch.log" 2>&1
}

# ra_start ARGS...: the same in the background ($ra_pid), once its window is there ($ra_window).
ra_start() {
    ra_run "$@" &
    ra_pid=$!
    ra_window=""
    for _ in $(seq 300); do
        ra_window=$(xdotool search --name RetroArch 2>/dev/null | head -n 1) && [ -n "$ra_window" ] &&
            break
        kill -0 "$ra_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$ra_window" ] || { tail -n 30 "$ra_dir/retroarch.log" >&2; return 1; }
    xdotool windowfocus --sync "$ra_window"
}

# ra_command COMMAND...: its network commands, in one datagram (a line each), so that they come
# in one frame. Paused, this RetroArch takes no command of states but when a frame is advanced in
# the same frame: SAVE_STATE FRAMEADVANCE saves the moment shown, then shows the next frame.
ra_command() {
    local IFS=$'\n'
    printf '%s' "$*" >/dev/udp/127.0.0.1/55355
    sleep 0.3
}

# ra_stop: QUIT, asked again until RetroArch has ended (a datagram may come before it listens),
# or killed after 10 s, with the shell that started it: no RetroArch is left to take the next
# one's commands or to be found for its window. This RetroArch may abort on its way out (a D-Bus
# call it makes after the core has gone): its exit status says nothing about the core.
ra_stop() {
    for _ in $(seq 30); do
        kill -0 "$ra_pid" 2>/dev/null || break
        ra_command QUIT
    done
    pkill -KILL -P "$ra_pid" 2>/dev/null || true
    kill -KILL "$ra_pid" 2>/dev/null || true
    wait "$ra_pid" 2>/dev/null || true
}

# ra_screenshot NAME: a screenshot of the picture shown, kept as $ra_dir/NAME.png (each one is
# moved out of the screenshot folder, which is empty before the next).
ra_screenshot() {
    local shot="" file
    ra_command SCREENSHOT
    for _ in $(seq 100); do
        for file in "$ra_dir"/shots/*.png; do
            [ -f "$file" ] && shot=$file
        done
        [ -n "$shot" ] && break
        sleep 0.1
    done
    [ -n "$shot" ] || return 1
    sleep 0.3 # written whole
    mv "$shot" "$ra_dir/$1.png"
}
