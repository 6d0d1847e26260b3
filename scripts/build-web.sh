#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Builds the web version into build-web/: index.html with its start.js, zarvok.css, controls.css,
# recording.js, board.js, best.js and speaker.js, zarvok.js and zarvok.wasm with the data files
# inside, the runs worker zarvok-runs.js and zarvok-runs.wasm (with them too), and the installable
# app's sw.js, manifest.webmanifest and icons (icon-180.png, icon-192.png, icon-512.png), and
# host.json. The data files and the icons come from the asset builder and the icon maker, which
# run natively, so a small native build (build-webnative/) makes them first. The page's footer
# points to the exact source, zarvok-<version>.tar.gz, made beside it from git.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web
cmake -S . -B build-webnative -DCMAKE_BUILD_TYPE=Release -DZARVOK_SDL=OFF -DZARVOK_TESTS=OFF \
    >/dev/null
cmake --build build-webnative --target zarvok_data zarvok_web_icons -j"$(nproc)"
# Debian's emscripten needs its own node modules at -O1 and above.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZARVOK_WEB=ON \
    -DZARVOK_WEB_DATA="$PWD/build-webnative" >/dev/null
cmake --build build-web -j"$(nproc)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    bash scripts/source-archive.sh build-web >/dev/null
else
    echo "build-web.sh: note: not a git checkout, so no zarvok-<version>.tar.gz beside the page" >&2
fi
