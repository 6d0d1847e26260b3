// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The state the shell and the wall share for the whole run. The original was a 16-bit program:
// these are 16-bit, and the score is unsigned.
#include <cstdint>

extern uint16_t score;   // points of the running or last game, always below 63999
extern int16_t endg;     // 0 playing or not yet played, 1 the last game is over, 2 QUIT chosen
extern int16_t Level;    // the level being played, 1..10 (11 just after Ctrl+End)
extern int16_t top;      // the moving table is in use up to here, 0..247
extern int16_t count2;   // rings completed in this level
extern int16_t nextlvl;  // 1 once the level's first wave has been dealt
extern int16_t op_sound; // 1 sound on, 0 off
extern int16_t op_mouse; // mouse threshold 1..4

// Adds to the score unless the sum would reach 63999.
void AddScore(unsigned points);
