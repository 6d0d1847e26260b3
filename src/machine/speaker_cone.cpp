// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/speaker_cone.h"

#include <cmath>

namespace machine {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// The biquads of the audio cookbook's high-pass and low-pass, normalised so that a0 is 1.
Cone::Cone(int rate) {
    auto make = [rate](Biquad& f, double hz, double q, bool high) {
        double w = 2 * kPi * hz / rate;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        double edge = high ? (1 + c) / 2 : (1 - c) / 2;
        f.b0 = edge / a0;
        f.b1 = (high ? -2 * edge : 2 * edge) / a0;
        f.b2 = edge / a0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
    };
    make(high_, kHighPassHz, kHighPassQ, true);
    make(low_, kLowPassHz, kLowPassQ, false);
}

} // namespace machine
