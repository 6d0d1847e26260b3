// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Waves of new segments, dealt outside the main field.
#include "field/p1class.h"
#include "field/wall_parts.h"
#include "machine/dos.h"
#include "shell/globals.h"

namespace {

// 0, 1 or 2, each for about a third of the generator's values.
int threeWay() {
    return static_cast<int>(int32_t{dos::rand()} * 3 / 32768);
}

} // namespace

// Entries 0..246 hold moving segments. Once `top` has reached 247 the search still finds the
// entries that have come free below it: only a table with all of them in use drops a segment, or
// a game whose table once filled would never see another segment and could neither go on nor
// be lost.
int takeMovingEntry(Segments& ms) {
    int n = 0;
    while (n < 247 && ms.value[n] > 0)
        ++n;
    if (n == 247)
        return -1;
    if (n == top)
        ++top;
    return n;
}

// The random draws come in a fixed order, all of them made whatever the level: start angle,
// column count, spread, then one height per column.
void Wall::more() {
    int a = static_cast<int>(int32_t{dos::rand()} * 64 / 32768) * 8;
    const int r2 = 242;
    int delta = 32; // columns side by side

    int d = threeWay();
    if (Level < 3 && d == 2)
        d = 1;
    if (Level > 1 && nextlvl == 0)
        d = Level / 2 + 7; // the first wave of a level is a large one
    if (threeWay() == 1)
        delta = 512 / (d + 1); // columns spread evenly around the circle
    nextlvl = 1;

    for (int b = 0; b <= d; ++b) {
        int r = r2;
        a += delta;
        if (a > 511)
            a -= 512;
        int d2 = threeWay();
        // The lowest segment of a column comes first and so gets the lower entry.
        for (int k = 0; k <= d2; ++k) {
            r += 10;
            int n = takeMovingEntry(ms);
            if (n < 0)
                continue;
            ms.set(a, r, n);
            ms.show(n);
        }
    }
}
