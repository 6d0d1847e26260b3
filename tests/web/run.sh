#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The web version's test: builds it (scripts/build-web.sh), installs the browser driver
# (playwright-core, from package-lock.json) and runs the end-to-end tests in Debian's chromium
# through CTest of the web build. Screenshots are kept in build-web/e2e-shots. The recordings
# made in the page are played by the native program of build/ (made first if it is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/build-web.sh
if [ ! -x build/zarvok ]; then
    bash scripts/deps.sh play
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_TESTS=OFF >/dev/null
    cmake --build build --target zarvok -j"$(nproc)"
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/e2e-shots
ctest --test-dir build-web --output-on-failure
