// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// One falling step of the whole wall.
#include "field/p1class.h"
#include "field/wall_parts.h"
#include "machine/dos.h"
#include "shell/globals.h"

namespace {

// Range 92 lies just outside the outermost ring: a segment stopped there ends the game.
constexpr int kOutside = 92;
constexpr int kCrashTile = 68;

bool ringFull(const Segments& ws, int slot) {
    for (int s = ws.ringmn[slot]; s <= ws.ringmx[slot]; ++s)
        if (ws.value[s] == 0)
            return false;
    return true;
}

void landingSound() {
    if (op_sound == 1)
        warble(11, 200, 250);
    else
        dos::delay(25);
}

} // namespace

// Entries are handled in table order, and `top` is read afresh for each: a segment that lands
// is in the landed table before the next one looks below it, so a column settles in one step,
// and segments released by a ring cleared on the way may fall in this same step. The game being
// lost does not stop the pass.
void Wall::move() {
    for (int i = 0; i <= top; ++i) {
        if (ms.value[i] <= 0)
            continue;
        if (ms.range[i] > kOutside) { // well outside the field: nothing to test
            ms.hide(i);
            ms.down(i);
            continue;
        }
        const int below = ws.chkhit(ms.angle[i], ms.range[i] - 10);
        ms.hide(i);
        if (ms.range[i] == kOutside && ws.value[below] > 0) {
            endg = 1;
            p.Put6x6(ws.x[below] + 98, ws.y[below] + 98, kCrashTile);
            continue;
        }
        if (ws.value[below] == 0) {
            ms.down(i);
            continue;
        }
        // The segment takes the slot's own angle; the slot's offsets may be older than its
        // angle and come up to date in the redraw below.
        const int slot = ws.chkhit(ms.angle[i], ms.range[i]);
        ws.value[slot] = 3;
        ms.value[i] = 0;
        ws.addscore();
        p.Write(243, 63, static_cast<unsigned>(score));
        if (ringFull(ws, slot))
            walldone(slot);
        wallleft(0);
        landingSound();
    }
    for (int i = 0; i <= 247 && i <= top; ++i)
        if (ms.value[i] > 0)
            ms.show(i);
}
