#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarvok port team
# SPDX-License-Identifier: GPL-2.0-or-later

# Installs what is missing, builds Zarvok (with zarvok-export) and runs its tests: the whole suite
# in the normal build (build) and again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), a minute of fuzzing for each fuzz target (build-fuzz,
# clang), a soak of 200 whole games in the sanitizer build, the Windows build made with the
# MinGW-w64 cross compiler and tested under Wine, the libretro core on arm64 under qemu, on Windows
# under Wine and in RetroArch, the browser version in Chromium, Firefox ESR and WebKitGTK, the
# Debian packages built, installed, played and purged again, and every benchmark once in its smoke
# mode.
#
# Most of the suite's time is waiting (the real-window tests play on the game's own clock), so
# what waits runs beside what computes, at a low priority: the sanitizer build is made while the
# normal build's tests run, the fuzzers run and the web version is built while the sanitizer
# build's tests run, the Windows build's libraries and the arm64 libretro core are built from the
# start, and the libretro core's tests run beside the Windows build's. Each step's output is in
# build-logs/STEP.log; one line per step says how long it took.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/steps.sh build-logs
jobs=$(nproc)

# Configures and builds a tree with the tests, zarvok-export and the libretro core; further
# options are CMake's.
build_tree() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVOK_EXPORT=ON -DZARVOK_TESTS=ON \
        -DZARVOK_LIBRETRO=ON -DZARVOK_BOARD=ON "$@"
    cmake --build "$dir" -j"$jobs"
}
# The tests side by side, four to a processor: the real-window ones wait on the game's clock.
run_tests() { ctest --test-dir "$1" --output-on-failure -j"$((jobs * 4))"; }
# What computes beside the tests runs at a low priority: the tests that go through a real window
# or clock get the processors when they need them. What is needed only later (the Windows
# libraries, the arm64 core, the web build) at the lowest, below the next build's.
at_low_priority() {
    renice -n 10 -p "$BASHPID" >/dev/null
    "$@"
}
at_lowest_priority() {
    renice -n 19 -p "$BASHPID" >/dev/null
    "$@"
}
# SDL2 and GoogleTest for the Windows build, built from Debian's sources once and cached.
windows_libraries() {
    bash scripts/windows/prefix.sh sdl2 && bash scripts/windows/prefix.sh googletest
}

step deps bash scripts/deps.sh play test export web browsers package windows bench libretro board
# Every file says under which licence it is (SPDX headers, .reuse/dep5).
step licences reuse lint
step_start windows-libs at_lowest_priority windows_libraries
step build build_tree build -DZARVOK_BENCH=ON
step_start tests run_tests build
# The libretro core for arm64 (its test frontend runs under qemu later), built at a low priority
# while the tests wait on the game's clock.
step_start libretro-arm64 at_lowest_priority bash scripts/libretro/build-arm64.sh
step build-asan at_low_priority build_tree build-asan -DZARVOK_SANITIZE=ON
step_wait tests
step_start tests-asan run_tests build-asan
# The web version (emscripten), built while the fuzzers and the tests leave a processor to spare.
step_start web-build at_lowest_priority bash scripts/build-web.sh
step fuzz at_low_priority bash fuzz/run.sh 60
step_wait tests-asan
# Every benchmark once with tiny counts, on the builds above: mostly waiting on the game's clock.
step_start bench-smoke bash bench/smoke.sh build
step soak build-asan/zarvok_soak 200
# The Windows build under Wine: its unit tests, every recording (those the tests above made among
# them) and 300 bot games against this build's, and its window.
step_wait windows-libs
step windows-build bash scripts/build-windows.sh --tests
# Beside the Windows tests, the libretro core on arm64 under qemu, on Windows under Wine, and in
# Debian's RetroArch.
step_wait libretro-arm64
step_start libretro bash tests/libretro/run.sh
step windows-tests bash tests/windows/run.sh
step_wait libretro
step_wait bench-smoke
step_wait web-build
# The web version in real browsers (emscripten; Chromium, Firefox ESR and WebKitGTK, one after
# another): build-web. Then the browsers' benchmarks once in their smoke modes, on that build
# (the page's best runs with the run maker of build/).
step web bash tests/web/run.sh
step bench-browsers bash bench/browsers.sh --smoke
step bench-browser-runs bash bench/browser_runs.sh --smoke build
# The Debian packages built (build-deb), checked by lintian, installed, played and purged.
step packages bash tests/packaging/package_test.sh
echo "test.sh: all passed in $(steps_since "$steps_began") s"
