// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The speaker sweeps of the wall's effects.
#include "field/wall_parts.h"
#include "machine/dos.h"

// No pause between frequencies: the sweep lasts as long as the speaker calls take.
void warble(int times, int low, int high) {
    for (int n = 0; n < times; ++n) {
        for (int f = low; f <= high; ++f)
            dos::sound(static_cast<unsigned>(f));
        for (int f = high; f >= low; --f)
            dos::sound(static_cast<unsigned>(f));
    }
    dos::nosound();
}
