// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/options.h"

#include "input/keyboard.h"
#include "screen/painter.h"
#include "shell/globals.h"

namespace {
const char* const kMouseLabel[4] = {"MAX   ", "NORMAL", "LESS  ", "LEAST "};
const char* const kSoundLabel[2] = {"OFF", "ON "};
} // namespace

// The game stands still meanwhile; each key press acts once.
void Options(char* i) {
    Painter p;
    p.FillPtr(i);
    Keyboard k; // resets the mouse driver: its counters start again from here

    p.Write(0, 187, "IN-GAME OPTIONS :", 9);
    p.Write(0, 194, "(M)OUSE SENSITIVITY :         (S)OUND :   ");
    p.Write(280, 194, kSoundLabel[op_sound]);
    p.Write(154, 194, kMouseLabel[op_mouse - 1]);

    while (k.k != 27) {
        if (k.AnyKey())
            k.k = k.GetKey();
        if (k.k == 'm' || k.k == 'M') {
            if (++op_mouse > 4)
                op_mouse = 1;
            k.k = 0;
            p.Write(154, 194, kMouseLabel[op_mouse - 1]);
        }
        if (k.k == 's' || k.k == 'S') {
            if (++op_sound > 1)
                op_sound = 0;
            k.k = 0;
            p.Write(280, 194, kSoundLabel[op_sound]);
        }
    }
    p.Write(0, 187, "                  ");
    p.Write(0, 194, "                                           ");
}
