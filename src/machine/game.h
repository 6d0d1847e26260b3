// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The game a program runs, as the machine knows it: its entry routine, and the shared values it
// keeps for the whole run, which the machine reads (never writes) to tell what a run proves. The
// one definition of the game itself is src/program/game.cpp, where the game is tied to the
// machine; a test may make its own.
#include <cstdint>

namespace machine {

struct GameView {
    const uint16_t* score = nullptr; // the points; the menu shows them with a 0 after them
    const int16_t* endg = nullptr;   // 0 playing or not yet played, 1 game over, 2 QUIT
    const int16_t* level = nullptr;  // the level being played, 1..10 (11 after Ctrl+End)
    const int16_t* rings = nullptr;  // rings completed in this level
};

struct Game {
    void (*entry)() = nullptr; // the game's entry routine
    GameView view;

    // The score of the last game, as the menu shows it.
    unsigned shownScore() const { return unsigned{*view.score} * 10; }
};

} // namespace machine
