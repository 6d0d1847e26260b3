// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/speaker.h"

#include <cmath>

namespace machine {
namespace {
constexpr double kRampSeconds = 0.002;
}

Speaker::Speaker(int rate, float volume) : rate_(rate), volume_(volume) {}

void Speaker::change(int64_t at, unsigned hz) {
    changes_.push_back({at, hz});
}

double Speaker::squareIntegral(double phase) {
    double frac = phase - std::floor(phase);
    return frac <= 0.5 ? frac : 1.0 - frac;
}

void Speaker::seek(int64_t at) {
    int64_t target = at * rate_ / 1000000;
    while (!changes_.empty() && changes_.front().at * rate_ / 1000000 < target) {
        hz_ = changes_.front().hz;
        if (hz_ > 0)
            lastHz_ = hz_;
        changes_.pop_front();
    }
    sample_ = target;
}

void Speaker::render(float* out, size_t n) {
    const double dt = 1.0 / rate_;
    const float ramp = static_cast<float>(dt / kRampSeconds);
    for (size_t k = 0; k < n; ++k, ++sample_) {
        // The sample spans [t0, t1) in seconds; walk the tone pieces inside it.
        const double t0 = static_cast<double>(sample_) / rate_;
        const double t1 = t0 + dt;
        double t = t0, sum = 0, on = 0;
        while (true) {
            double end = t1;
            bool changeInside = !changes_.empty() && changes_.front().at * 1e-6 < t1;
            if (changeInside)
                end = std::max(t, changes_.front().at * 1e-6);
            // After a stop the last tone goes on under the falling ramp.
            unsigned hz = hz_ > 0 ? hz_ : lastHz_;
            if (hz > 0 && end > t) {
                double p0 = phase_, p1 = phase_ + hz * (end - t);
                sum += (squareIntegral(p1) - squareIntegral(p0)) / hz;
                phase_ = p1 - std::floor(p1);
                if (hz_ > 0)
                    on += end - t;
            }
            t = end;
            if (!changeInside)
                break;
            hz_ = changes_.front().hz;
            if (hz_ > 0)
                lastHz_ = hz_;
            changes_.pop_front();
        }
        float value = static_cast<float>(sum / dt); // the mean of the wave over the sample
        float target = on > 0 ? 1.0f : 0.0f;
        envelope_ += envelope_ < target ? std::min(ramp, target - envelope_)
                                        : -std::min(ramp, envelope_ - target);
        out[k] = value * envelope_ * volume_;
    }
}

} // namespace machine
