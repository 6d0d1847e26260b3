// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "field/backdrop.h"

#include "field/p1class.h"

namespace {

// Concentric dots around (cx, cy): ranges ascending, angles ascending within each range, each
// range one shade lighter than the one inside it.
void band(Painter& p, Trig& t, int cx, int cy, int firstRange, int lastRange, int angleStep,
          int firstColour) {
    for (int range = firstRange; range <= lastRange; ++range)
        for (int angle = 0; angle < 512; angle += angleStep)
            p.Dot(cx + t.findx(angle, range), cy + t.findy(angle, range),
                  firstColour + range - firstRange);
}

} // namespace

void Setup(float* cn, float* sn) {
    Painter p;
    Trig t(cn, sn);
    band(p, t, 100, 100, 90, 94, 1, 18); // the main band, greys 18..22
    band(p, t, 260, 54, 40, 44, 2, 18);  // the upper dial
    band(p, t, 260, 146, 40, 44, 2, 18); // the lower dial
    band(p, t, 260, 146, 12, 12, 4, 21); // its inner circle
}
