// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The end-of-game tally.
#include "field/p1class.h"
#include "field/wall_parts.h"
#include "machine/dos.h"
#include "shell/globals.h"

namespace {

// A noise sinking in pitch: each frequency f from 500 down to 0 twenty times, with a random
// f..f+99 Hz. Near the end the speaker ignores the lowest values and the last tone sounds on.
void crash() {
    for (int f = 500; f >= 0; --f)
        for (int n = 0; n < 20; ++n)
            dos::sound(static_cast<unsigned>(f + int32_t{dos::rand()} * 100 / 32768));
    dos::nosound();
}

} // namespace

// Every landed segment outside the base ring is counted, lit, sounded and erased, inner rings
// first; its warble rises from ring to ring outward. The moving segments are left as they are,
// and the counted slots keep value 2 while erased: the board is done with.
void Wall::checkout() {
    if (op_sound == 1)
        crash();
    dos::delay(750);
    for (int s = 8; s <= 247; ++s) {
        if (ws.value[s] <= 0)
            continue;
        ws.addscore();
        p.Write(243, 63, static_cast<unsigned>(score));
        ws.color(s, 1);
        ws.color(s, 2);
        if (op_sound == 1)
            warble(16, 200 + s / 4, 250 + s / 4);
        else
            dos::delay(25);
        dos::delay(70);
        ws.hide(s);
    }
    lightning();
}
