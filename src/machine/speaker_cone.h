// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The small speaker of a PC case, as a filter of the square wave that drove it. Its cone, a few
// centimetres across and held in a stiff rim, hardly moves below a few hundred hertz and rings a
// little at its resonance there; it is too heavy to follow much above a few kilohertz. So: a
// resonant second-order high-pass and a second-order low-pass, each a biquad made for the
// sample rate by the bilinear transform (the corners pre-warped to stay where they are meant).
//
// Once its input has been silent long enough for the ringing to die away below anything a
// 16-bit sample holds, the filter is put at rest exactly (its state set to zero), so that
// silence costs nothing and a stretch of it can be skipped without running the filter.

namespace machine {

class Cone {
  public:
    explicit Cone(int rate);

    // One sample through the speaker.
    float pass(float x) {
        double y = low_.run(high_.run(x)) * kGain;
        if (x == 0 && high_.still() && low_.still())
            high_.stop(), low_.stop();
        return static_cast<float>(y);
    }
    // The ringing has died away: silence in gives silence out, exactly.
    bool atRest() const { return high_.stopped() && low_.stopped(); }
    void stop() { high_.stop(), low_.stop(); }

    // Where the model's response stands, for the tests and the documentation.
    static constexpr double kHighPassHz = 370, kHighPassQ = 1.0;
    static constexpr double kLowPassHz = 3500, kLowPassQ = 0.75;
    // Makes up for the loudness the fundamental of the game's low tones loses (see playing.md).
    static constexpr double kGain = 1.7;

  private:
    // Transposed direct form II, in double: the corners sit low against the sample rate, where
    // single precision would put the poles where they are not meant.
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z1 = 0, z2 = 0;
        double run(double x) {
            double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
        // Below a millionth of the 16-bit step: nothing of it can be heard or stored.
        bool still() const { return z1 < 1e-10 && z1 > -1e-10 && z2 < 1e-10 && z2 > -1e-10; }
        bool stopped() const { return z1 == 0 && z2 == 0; }
        void stop() { z1 = z2 = 0; }
    };

    Biquad high_, low_;
};

} // namespace machine
