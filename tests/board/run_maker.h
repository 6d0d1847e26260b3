// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Runs made to order for the board's tests and benchmark: the real game on the headless
// machine, recorded into memory, played by a simple player that starts each game at the
// difficulty asked for, turns the wall with the Shift keys on its own seeded whim, and ends a
// game with Ctrl+End once it has lasted long enough (if it is not lost before).
#include <cstdint>
#include <vector>

struct RunPlan {
    std::vector<int> levels = {1}; // each game's starting level: 1, 3, 5 or 7
    int64_t longestGameMicros = 60 * int64_t{1000000};
    // The games of `levels` again and again until the run has lasted this long (0: once).
    int64_t runMicros = 0;
    uint32_t seed = 1;
    // QUIT after the games; else the run is ended from outside a moment later in the menu, as
    // a window closed or a signal ends one.
    bool quit = true;
};

// The recording of the run, made with this program's version and the data files of the current
// directory.
std::vector<uint8_t> makeRun(const RunPlan& plan);
