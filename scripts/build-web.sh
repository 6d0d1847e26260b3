#!/usr/bin/env bash
# Builds the web version into build-web/: index.html, zarvok.js and zarvok.wasm, with the data
# files inside. The data files come from the asset builder, which runs natively, so a small
# native build (build-webnative/) makes them first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps-web.sh
cmake -S . -B build-webnative -DCMAKE_BUILD_TYPE=Release -DZARVOK_SDL=OFF -DZARVOK_TESTS=OFF \
    >/dev/null
cmake --build build-webnative --target zarvok_data -j"$(nproc)"
# Debian's emscripten needs its own node modules at -O1 and above.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZARVOK_WEB=ON \
    -DZARVOK_WEB_DATA="$PWD/build-webnative" >/dev/null
cmake --build build-web -j"$(nproc)"
