// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Setting the board up: the tables, the empty ring layout, the base ring and the flash.
#include "field/p1class.h"
#include "field/wall_parts.h"
#include "machine/dos.h"
#include "shell/globals.h"

namespace {

struct RingLayout {
    int first, last, range;
    double step, offset; // the j-th slot starts at angle j * step + offset, truncated
};

// 23.2727 and 11.1304 are 512/22 and 512/46 to four decimals; ring 4 is shifted half a slot
// against ring 3, and ring 6 by 5.3334 against rings 5 and 7.
constexpr RingLayout kRings[8] = {
    {0, 7, 12, 64, 0},
    {8, 23, 22, 32, 0},
    {24, 45, 32, 23.2727, 0},
    {46, 77, 42, 16, 0},
    {78, 109, 52, 16, 8},
    {110, 155, 62, 11.1304, 0},
    {156, 201, 72, 11.1304, 5.3334},
    {202, 247, 82, 11.1304, 0},
};

} // namespace

void Wall::setall(float* c, float* s, char* ii) {
    cn = c;
    sn = s;
    i = ii;
    t.set(cn, sn);
    ws.setall(cn, sn, i);
    ms.setall(cn, sn, i);
    top = 0;
    p.FillPtr(i);
}

// The whole board is left empty, the base ring included, and nothing of it is drawn yet.
void Wall::makewall() {
    for (int n = 0; n < 250; ++n) {
        ws.value[n] = 0;
        ws.xdot[n].colour = 0;
    }
    for (int n = 0; n < 250; ++n) {
        ms.value[n] = 0;
        ms.xdot[n].colour = 0;
    }
    for (const RingLayout& ring : kRings)
        for (int n = ring.first; n <= ring.last; ++n) {
            int a = static_cast<int>((n - ring.first) * ring.step + ring.offset);
            ws.set(a, ring.range, n);
            ws.ringmx[n] = ring.last;
            ws.value[n] = 0; // set makes every entry a moving segment
            ws.ringmn[n] = ring.first;
        }
}

// The base ring is full from the first level on, so nothing can land in it or clear it.
void Wall::startlevel() {
    for (int n = 0; n < 8; ++n)
        ws.color(n, 2);
    lightning();
    lightning();
}

// The background flashes up to grey and back to black, then the buzz.
void Wall::lightning() {
    for (int g = 0; g <= 39; g += 3)
        dos::setPaletteEntry(0, g, g, g);
    for (int g = 42; g >= 0; g -= 3)
        dos::setPaletteEntry(0, g, g, g);
    if (op_sound == 1)
        warble(31, 100, 200);
}
