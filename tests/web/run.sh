#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# The web version's test: builds it (scripts/build-web.sh), installs the browsers' drivers
# (puppeteer-core and selenium-webdriver, from package-lock.json; they use Debian's browsers and
# download none) and runs the web suite in Chromium, Firefox ESR and WebKitGTK, one engine after
# another, through CTest of the web build. Screenshots are kept in build-web/e2e-shots. The
# recordings made in the page are played by the native program of build/, and the page is served
# by the board of build/ too (both made first if they are missing). One engine:
# bash tests/web/run.sh firefox
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/deps.sh web browsers
bash scripts/build-web.sh
if [ ! -x build/zarvok ] || [ ! -x build/zarvok-board ]; then
    bash scripts/deps.sh play board
    if [ -f build/CMakeCache.txt ]; then
        cmake -S . -B build -DZARVOK_BOARD=ON >/dev/null
    else
        cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_TESTS=OFF \
            -DZARVOK_BOARD=ON >/dev/null
    fi
    cmake --build build --target zarvok zarvok-board -j"$(nproc)"
fi
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
rm -rf build-web/e2e-shots
ctest --test-dir build-web --output-on-failure ${1:+-R "^web_$1\$"}
