// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The main menu: one pass draws the menu screen, steps until a command is chosen and carries it
// out. Its state lives with the entry routine from one pass to the next.
#include "input/keyboard.h"
#include "input/mouse.h"
#include "screen/painter.h"

struct MenuState {
    int cur;                              // the cursor row: 75, 85, ..., 125
    int cur2;                             // the cursor row at the start of the step
    int lvl;                              // the difficulty: starting level 1, 3, 5 or 7
    unsigned char ik;                     // the key or command of the step; '0' for none
    unsigned char c1, c2, c3, c4, c5, c6; // the items' colours
    long start, end;                      // ticks of the last mouse move of the cursor, and now
    long st2, en2;                        // ticks of the last mouse selection, and now
};

void MenuPass(Painter& p, Keyboard& k, Mouse& m, MenuState& s, char* im, float* cs, float* sn);
