// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// One whole program on the headless backend, played by the bot (title, a game at EASY to its
// end, farewell), and what it ended with: enough to tell whether two builds play the same game.
#include <cstdint>

#include "machine/headless/headless.h"

struct Outcome {
    unsigned score;        // as the game shows it, ten times the stored value
    uint32_t board;        // frameSum() when the bot saw the game over
    uint32_t frame;        // frameSum() when the program had ended
    int64_t virtualMicros; // the program's own clock at its end
    int64_t playedMicros;  // from PLAY to the game over
};

// Runs the program on `screen` (installed here) in the current directory, which holds the data
// files. Its farewell on standard output is thrown away.
Outcome playGame(machine::Headless& screen, uint32_t seed);
