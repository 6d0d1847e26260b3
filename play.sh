#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs what is missing, builds Zarvok and starts it. Options go to the game (--help).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh play
# No tests here (GoogleTest need not be installed); test.sh turns them on again in the same tree.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_TESTS=OFF >/dev/null
# Only what it plays: the program and its data files (test.sh builds the rest in the same tree).
cmake --build build -j"$(nproc)" --target zarvok
cd build && exec ./zarvok "$@"
