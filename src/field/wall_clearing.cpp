// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A completed ring: lit, its outer wall set falling again, paid for and erased.
#include "field/p1class.h"
#include "field/wall_parts.h"
#include "shell/globals.h"

// The slot whose landing completed the ring is still drawn at the offsets it kept while empty,
// so its highlight may stand away from its angle; the erasing below uses the same place.
void Wall::walldone(int n) {
    const int first = ws.ringmn[n];
    const int last = ws.ringmx[n];
    const int32_t R = ws.range[n];

    for (int s = first; s <= last; ++s)
        ws.color(s, 2);

    // Inner rings first. With the moving table used up, a released segment is simply gone.
    for (int s = last + 1; s <= 247; ++s) {
        if (ws.value[s] <= 0)
            continue;
        ws.hide(s);
        ws.value[s] = 0;
        const int e = takeMovingEntry(ms);
        if (e < 0)
            continue;
        ms.value[e] = 1;
        ms.angle[e] = ws.angle[s];
        ms.range[e] = ws.range[s];
        ms.x[e] = t.findx(ms.angle[e], ms.range[e]);
        ms.y[e] = t.findy(ms.angle[e], ms.range[e]);
    }

    lightning();
    ++count2;
    // 5 x Level x (ring number + 1), refused whole if it would reach the score cap.
    AddScore(static_cast<unsigned>((R - 2) / 10 * Level * 5));

    for (int s = first; s <= last; ++s) {
        ws.hide(s);
        ws.value[s] = 0;
    }
}
