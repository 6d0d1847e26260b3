// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A player for the headless backend: skips the title, starts a game at EASY, turns the wall this
// way and that on its own pseudo-random whim, and quits once the game is over. Its choices come
// from its own sequence, so every run plays the same game.
#include <cstdint>

#include "machine/headless/headless.h"

// A checksum of the visible frame and the palette as they are now.
uint32_t frameSum();

class BenchBot {
  public:
    BenchBot(machine::Headless& screen, uint32_t seed);

    int64_t gameOverAt() const { return gameOverAt_; } // virtual time, or -1
    uint32_t boardSum() const { return boardSum_; }    // the frame when the game was over

  private:
    void act(int64_t now);
    uint32_t next();

    machine::Headless& screen_;
    uint32_t seed_;
    int held_ = 0; // the shift key held, or 0
    int64_t gameOverAt_ = -1;
    uint32_t boardSum_ = 0;
};
