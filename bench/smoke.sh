#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Every benchmark once in its smoke mode: tiny counts and short waits, so that a change that
# breaks one (a header moved, a target renamed, an option gone) fails the suite. No figure is
# claimed. test.sh runs it after its normal build (BUILD_DIR, configured with ZARVOK_BENCH) and
# its fuzz build (build-fuzz), which the smoke runs use instead of building their own.
#   bash bench/smoke.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
for run in "run.sh --smoke $build" "recordings.sh --smoke $build" \
    "export_memory.sh --smoke $build" "speed.sh --smoke" "libretro.sh --smoke $build" \
    "look.sh --smoke $build" "board.sh --smoke $build" "sound.sh --smoke $build"; do
    echo "== bench/$run"
    # shellcheck disable=SC2086 # the words of each run
    bash bench/$run
done
