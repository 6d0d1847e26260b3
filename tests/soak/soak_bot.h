// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A player for the soak: drives the real program on the headless backend with seeded random
// input. In the menu it picks the next difficulty with the cursor keys, now and then switches
// the sound or reads a page, and plays; in a game it turns with the Shift keys (Ctrl now and
// then) or the mouse (left button now and then), waits, opens the options line and changes
// them, and ends some games with Ctrl+End. The rest are played until they are lost. In half of
// its games it mostly aims: it turns the wall so that the lowest falling segment drops deepest,
// which makes long games that clear rings and climb levels. After its games it quits.
#include <cstdint>
#include <random>

#include "machine/headless/headless.h"

class SoakBot {
  public:
    SoakBot(machine::Headless& screen, uint32_t seed, int firstGame, int games);

    // Schedules the bot's first look at the screen.
    void start();

    bool menuFault = false; // a game started at another level than the one it chose

  private:
    enum class Phase { Title, Menu, Starting, Playing, GameOver, Done };

    void think();
    void inMenu(int64_t t);
    void inGame(int64_t t);
    bool aim(int64_t t);
    int64_t tapKeys(int64_t t, int key, int times);
    int random(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    machine::Headless& screen_;
    std::mt19937 rng_;
    int nextGame_; // overall index of the next game: its difficulty is kLevels[index % 4]
    int gamesLeft_;
    int menuLevel_ = 1; // the menu's difficulty as the bot left it
    Phase phase_ = Phase::Title;
    int64_t busyUntil_ = 0;  // input already scheduled up to here
    int64_t ctrlEndAt_ = -1; // when to end the current game, or never
    bool aiming_ = false;    // this game is played with aim
};
