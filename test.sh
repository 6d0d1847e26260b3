#!/usr/bin/env bash
# Installs what is missing, builds Zarvok and runs its tests.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The web version in a real browser (emscripten, chromium): build-web.
bash tests/web/run.sh
