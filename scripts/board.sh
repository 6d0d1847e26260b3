#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# A board of one's own in one command: installs what is missing (apt-get), builds zarvok-board
# (build-board/, with the game's data files its replays need) and the web version
# (scripts/build-web.sh), and serves both at http://127.0.0.1:8080/: the game's page at /, where
# runs are submitted and watched, and the boards at /boards, with SQLite in board-data/, kept from
# one start to the next. Ctrl+C stops it. Further options go to `zarvok-board serve`
# (`bash scripts/board.sh --port 9000`; docs/board.md lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
# (The web version's build installs the compiler and CMake too.)
bash scripts/build-web.sh
bash scripts/deps.sh board
cmake -S . -B build-board -DCMAKE_BUILD_TYPE=Release -DZARVOK_SDL=OFF -DZARVOK_TESTS=OFF \
    -DZARVOK_BOARD=ON >/dev/null
cmake --build build-board --target zarvok-board -j"$(nproc)"
# The page's own files alone, not the rest of the web build's folder.
site=build-board/site
rm -rf "$site"
mkdir -p "$site"
for f in build-web/*; do
    case "$f" in
    *.html | *.js | *.css | *.wasm | *.png | *.webmanifest | *.tar.gz) cp "$f" "$site/" ;;
    esac
done
exec build-board/zarvok-board serve --data board-data --static "$site" "$@"
