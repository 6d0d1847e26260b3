// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/globals.h"

uint16_t score;
int16_t endg;
int16_t Level;
int16_t top;
int16_t count2;
int16_t nextlvl;
int16_t op_sound;
int16_t op_mouse;

// An increase that would reach the cap is dropped whole, not clipped.
void AddScore(unsigned points) {
    if (score + points < 63999)
        score = static_cast<uint16_t>(score + points);
}
