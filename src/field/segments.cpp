// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The segment table: placing an entry, drawing and erasing it in both views.
#include "field/p1class.h"
#include "shell/globals.h"

namespace {

// Where an entry's dot lies in the lower dial: one seventh of its offset, truncated.
int dialX(int x) {
    return x / 7 + 260;
}
int dialY(int y) {
    return y / 7 + 146;
}

// The dial colour of a value code; 0 for a code that has no dot.
int dialColour(int value) {
    switch (value) {
    case 1:
        return 2;
    case 2:
        return 7;
    case 3:
        return 1;
    default:
        return 0;
    }
}

// Ranges of 90 and more lie outside the main game screen and show only in the dial.
bool inField(int range) {
    return range < 90;
}

// The outermost ring's dots fall on the dial's inner circle: they are XORed in and out so the
// circle survives them.
constexpr int kOuterRing = 82;

} // namespace

void Segments::setall(float* c, float* s, char* ii) {
    cn = c;
    sn = s;
    i = ii;
    t.set(cn, sn);
    p.FillPtr(i);
}

// Whatever the entry was, it becomes a moving segment.
void Segments::set(int a, int r, int n) {
    angle[n] = a;
    range[n] = r;
    value[n] = 1;
    x[n] = t.findx(a, r);
    y[n] = t.findy(a, r);
}

void Segments::show(int n) {
    if (inField(range[n]))
        p.Put6x6(x[n] + 98, y[n] + 98, value[n] + 59);
    int colour = dialColour(value[n]);
    if (colour == 0)
        return;
    if (range[n] == kOuterRing) {
        p.Xdot(dialX(x[n]), dialY(y[n]), colour);
        xdot[n].x = dialX(x[n]);
        xdot[n].y = dialY(y[n]);
        xdot[n].colour ^= colour;
    } else {
        p.Dot(dialX(x[n]), dialY(y[n]), colour);
    }
}

void Segments::hide(int n) {
    if (inField(range[n]))
        p.Put6x6(x[n] + 98, y[n] + 98, 0);
    if (range[n] == kOuterRing) {
        if (xdot[n].colour != 0)
            p.Xdot(xdot[n].x, xdot[n].y, xdot[n].colour);
        xdot[n].colour = 0;
    } else {
        p.Dot(dialX(x[n]), dialY(y[n]), 0);
    }
}

void Segments::addscore() {
    AddScore(static_cast<unsigned>(Level));
}
