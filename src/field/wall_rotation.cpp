// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Turning the landed wall around the fort. The falling segments never turn.
#include "field/p1class.h"
#include "shell/globals.h"

namespace {

// The arithmetic of Segments::left and Segments::right; `v` is +amount or -amount.
int turned(int angle, int v) {
    int a = angle + v;
    if (a > 511)
        a -= 512;
    else if (a < 0)
        a += 512;
    return a;
}

// A turn is refused when it would sweep an occupied slot onto a falling segment of its own
// range: within the ring's half-width of the slot's turned angle. The bounds are not wrapped,
// so a segment on the far side of the point between 511 and 0 is not caught. The base ring is
// left out: nothing falling ever reaches it.
bool blocked(Wall& w, int v) {
    for (int s = 8; s <= 247; ++s) {
        if (w.ws.value[s] <= 0)
            continue;
        const int n = turned(w.ws.angle[s], v);
        const int count = w.ws.ringmx[s] - w.ws.ringmn[s] + 1;
        const int hw = (256 + count / 2) / count; // 256 / count, rounded
        for (int m = 0; m <= top; ++m)
            if (w.ms.value[m] > 0 && w.ms.range[m] == w.ws.range[s] && n - hw <= w.ms.angle[m] &&
                w.ms.angle[m] <= n + hw)
                return true;
    }
    return false;
}

// Everything is erased before anything is drawn, so overlapping old and new places never leave
// half-erased tiles. Empty slots turn in angle only and keep their old offsets until they are
// next turned while occupied.
void turnWall(Wall& w, int v) {
    if (blocked(w, v))
        return;
    for (int s = 0; s <= 247; ++s) {
        if (w.ws.value[s] <= 0)
            continue;
        w.ws.hide(s);
        w.ws.angle[s] = turned(w.ws.angle[s], v);
        w.ws.x[s] = w.t.findx(w.ws.angle[s], w.ws.range[s]);
        w.ws.y[s] = w.t.findy(w.ws.angle[s], w.ws.range[s]);
    }
    for (int s = 0; s <= 247; ++s)
        if (w.ws.value[s] > 0)
            w.ws.show(s);
    for (int s = 8; s <= 247; ++s)
        if (w.ws.value[s] <= 0)
            w.ws.angle[s] = turned(w.ws.angle[s], v);
}

} // namespace

void Wall::wallleft(int v) {
    turnWall(*this, v);
}

void Wall::wallright(int v) {
    turnWall(*this, -v);
}
