#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs the Debian 12 packages that a part of Zarvok's work needs, if missing.
#   usage: bash scripts/deps.sh [GROUP...]   (no group: play test export)
#   play      building and playing the game: a compiler, CMake, SDL2's and zlib's development
#             files (zlib: the icons)
#   test      the tests, the sanitizer and fuzz builds, the benchmarks, the real-window tests,
#             the format check (clang-format 14, the version CI has)
#   export    zarvok-export and its tests: FFmpeg's libraries, and its tools to read clips back
#   web       the browser version and its test: emscripten, chromium, Node.js
#   browsers  the browser version's tests in the other engines, and their desktop: Firefox ESR,
#             WebKitGTK's WebDriver (with its MiniBrowser), an X display with a window manager
#             (Xvfb, openbox, xdotool, xprop), a session bus and a sound server (pulseaudio)
#   package   the Debian packages and the release checks: debhelper, lintian, reuse, AppStream,
#             systemd-analyze (systemd) for the board's service unit
#   windows   the Windows build and its tests under Wine: the MinGW-w64 cross compilers, what
#             fetches SDL2's and GoogleTest's Debian sources (apt with Debian's archive keyring,
#             dpkg-source), zip, Wine (the tests also need the test group's Xvfb)
#   bench     the benchmarks (bench/): the X test extension, and the peers measured beside the
#             game (DOSBox, Chocolate Doom with Freedoom)
#   board     zarvok-board and its tests: cpp-httplib, nlohmann-json, SQLite, libpqxx (and
#             libpq), libsodium, and the PostgreSQL server its tests start for themselves
#   libretro  the libretro core and its tests: libretro.h (retroarch-dev), the arm64 cross
#             compiler and libraries, qemu-user to run them, RetroArch with Mesa's GL and a D-Bus
#             session under Xvfb, xdotool, zip
set -euo pipefail
[ $# -gt 0 ] || set -- play test export
packages=()
for group in "$@"; do
    case "$group" in
    play) packages+=(g++ cmake make libsdl2-dev zlib1g-dev) ;;
    # (xfonts-base: the fonts of SDL's message box under Xvfb; x11-utils: xwininfo finds it)
    test) packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool clang libclang-rt-14-dev
                     clang-format-14 libx11-dev zlib1g-dev libasound2-dev python3 util-linux
                     xfonts-base x11-utils) ;;
    export) packages+=(pkg-config libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
                       ffmpeg) ;;
    # Node.js and npm are the machine's own when it has them, else Debian's.
    web) packages+=(cmake make g++ zlib1g-dev emscripten chromium)
         command -v node >/dev/null || packages+=(nodejs)
         command -v npm >/dev/null || packages+=(npm) ;;
    browsers) packages+=(firefox-esr webkit2gtk-driver xvfb xauth openbox xdotool x11-utils
                         dbus dbus-x11 pulseaudio pulseaudio-utils) ;;
    package) packages+=(dpkg-dev debhelper lintian reuse appstream desktop-file-utils man-db
                        git systemd) ;;
    windows) packages+=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
                        binutils-mingw-w64-x86-64 dpkg-dev debian-archive-keyring xz-utils zip
                        unzip wine wine64 git) ;;
    bench) packages+=(libxtst-dev libbenchmark-dev dosbox chocolate-doom freedoom time sox) ;;
    board) packages+=(pkg-config libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev
                      libpq-dev libsodium-dev postgresql util-linux) ;;
    libretro) packages+=(cmake make g++ zlib1g-dev retroarch-dev g++-aarch64-linux-gnu
                         libc6-dev-arm64-cross qemu-user retroarch libgl1-mesa-dri libglx-mesa0
                         dbus xvfb xauth xdotool python3 zip) ;;
    *) echo "deps.sh: no group $group (play, test, export, web, browsers, package, windows," \
            "bench, libretro, board)" >&2
       exit 2 ;;
    esac
done
bash "$(dirname "$0")/install-missing.sh" "${packages[@]}"
