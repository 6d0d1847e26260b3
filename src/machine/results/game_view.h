// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the machine may see of the game's own state, to tell what a run proves: the shared
// values the game keeps for the whole run, read and never written. A program that ties the game
// to the machine points these at the game's globals.
#include <cstdint>

namespace machine {

struct GameView {
    const uint16_t* score = nullptr; // the points; the menu shows them with a 0 after them
    const int16_t* endg = nullptr;   // 0 playing or not yet played, 1 game over, 2 QUIT
    const int16_t* level = nullptr;  // the level being played, 1..10 (11 after Ctrl+End)
    const int16_t* rings = nullptr;  // rings completed in this level
};

} // namespace machine
