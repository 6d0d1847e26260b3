// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Moving one entry: inward by a ring spacing, or around the centre.
#include "field/p1class.h"

void Segments::down(int n) {
    if (value[n] <= 0)
        return;
    range[n] -= 10;
    x[n] = findx(n);
    y[n] = findy(n);
}

// An amount of at most 512 needs one correction to come back into 0..511.
void Segments::left(int a, int n) {
    angle[n] += a;
    if (angle[n] > 511)
        angle[n] -= 512;
    x[n] = findx(n);
    y[n] = findy(n);
}

void Segments::right(int a, int n) {
    angle[n] -= a;
    if (angle[n] < 0)
        angle[n] += 512;
    x[n] = findx(n);
    y[n] = findy(n);
}
