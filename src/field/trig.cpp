// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include <cmath>
#include <cstdint>

#include "field/p1class.h"

// The tables are single precision and built from this pi, a little larger than the true one:
// the quarter turns come out a hair off zero, and the truncations of the field depend on it.
void Trig::fill() {
    const double pi = 3.141592654;
    const double pi2 = pi * 2.0;
    for (int i = 0; i < 512; ++i) {
        double a = i * pi2 / 512;
        double x = -std::cos(a);
        cn[i] = static_cast<float>(x);
        x = std::sin(a) * 0.9;
        sn[i] = static_cast<float>(x);
    }
}

// The product is exact in double; truncation is toward zero.
int Trig::findx(int angle, int range) {
    return static_cast<int16_t>(static_cast<int>(range * static_cast<double>(cn[angle])));
}

int Trig::findy(int angle, int range) {
    return static_cast<int16_t>(static_cast<int>(range * static_cast<double>(sn[angle])));
}
