// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The fort at the centre of the field.
#include "field/p1class.h"

namespace {
// Four pictures for eight turn states: each picture serves two states.
int fortTile(int turn) {
    return 63 + turn / 2;
}
} // namespace

Fort::Fort(char* ii) {
    i = ii;
    turn = 0;
    x = 98;
    y = 98;
    p.FillPtr(i);
}

// The dot marks the centre of the lower dial, around which the segments' dots are drawn.
void Fort::show() {
    p.Put6x6(x, y, fortTile(turn));
    p.Dot(260, 146, 4);
}

// One state per call, whatever the wall's step; the tile is drawn even when it stays the same.
void Fort::rotate(int d) {
    if (d == 1) {
        if (--turn < 0)
            turn = 7;
    } else {
        if (++turn > 7)
            turn = 0;
    }
    p.Put6x6(x, y, fortTile(turn));
}
