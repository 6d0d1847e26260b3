// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/speaker.h"

#include <algorithm>
#include <cmath>

namespace machine {
namespace {
constexpr double kRampSeconds = 0.002;

double fraction(double x) {
    return x - std::floor(x);
}
} // namespace

const char* speakerSoundName(SpeakerSound sound) {
    return sound == SpeakerSound::Case ? "speaker" : "square";
}

bool speakerSoundOfName(const std::string& name, SpeakerSound& sound) {
    for (SpeakerSound s : {SpeakerSound::Square, SpeakerSound::Case})
        if (name == speakerSoundName(s)) {
            sound = s;
            return true;
        }
    return false;
}

Speaker::Speaker(int rate, SpeakerSound sound, float volume)
    : rate_(rate), sound_(sound), cone_(rate), volume_(volume), dt_(1.0 / rate),
      ramp_(static_cast<float>(1.0 / rate / kRampSeconds)) {}

void Speaker::setSound(SpeakerSound sound) {
    if (sound != sound_)
        cone_.stop();
    sound_ = sound;
}

void Speaker::change(int64_t at, unsigned hz) {
    changes_.push_back({at, hz});
}

double Speaker::squareIntegral(double phase) {
    double frac = fraction(phase);
    return frac <= 0.5 ? frac : 1.0 - frac;
}

void Speaker::seek(int64_t at) {
    int64_t target = at * rate_ / 1000000;
    // The wave goes on from where it is, wherever the position jumps to.
    double phase = fraction(phaseAt(static_cast<double>(sample_) / rate_));
    while (!changes_.empty() && changes_.front().at * rate_ / 1000000 < target) {
        hz_ = changes_.front().hz;
        if (hz_ > 0)
            lastHz_ = hz_;
        changes_.pop_front();
    }
    sample_ = target;
    since_ = static_cast<double>(sample_) / rate_;
    base_ = phase;
}

float Speaker::step() {
    // The sample spans [t0, t1) in seconds; walk the tone pieces inside it.
    const double t0 = static_cast<double>(sample_) / rate_;
    const double t1 = t0 + dt_;
    double t = t0, sum = 0, on = 0;
    while (true) {
        double end = t1;
        bool changeInside = !changes_.empty() && changes_.front().at * 1e-6 < t1;
        if (changeInside)
            end = std::max(t, changes_.front().at * 1e-6);
        unsigned hz = running();
        if (hz > 0 && end > t) {
            sum += (squareIntegral(phaseAt(end)) - squareIntegral(phaseAt(t))) / hz;
            if (hz_ > 0)
                on += end - t;
        }
        t = end;
        if (!changeInside)
            break;
        base_ = fraction(phaseAt(t));
        since_ = t;
        hz_ = changes_.front().hz;
        if (hz_ > 0)
            lastHz_ = hz_;
        changes_.pop_front();
    }
    ++sample_;
    float value = static_cast<float>(sum / dt_); // the mean of the wave over the sample
    float target = on > 0 ? 1.0f : 0.0f;
    envelope_ += envelope_ < target ? std::min(ramp_, target - envelope_)
                                    : -std::min(ramp_, envelope_ - target);
    value *= envelope_ * volume_;
    return sound_ == SpeakerSound::Case ? cone_.pass(value) : value;
}

void Speaker::render(float* out, size_t n) {
    for (size_t k = 0; k < n; ++k)
        out[k] = step();
}

int64_t Speaker::nextChangeSample() const {
    if (changes_.empty())
        return INT64_MAX;
    // The sample step() finds the change inside: the first whose end lies past it, found with
    // step()'s own arithmetic.
    const double at = changes_.front().at * 1e-6;
    auto endsPast = [&](int64_t k) { return static_cast<double>(k) / rate_ + dt_ > at; };
    int64_t k = std::max(sample_, changes_.front().at * rate_ / 1000000 - 1);
    while (k > sample_ && endsPast(k - 1))
        --k;
    while (!endsPast(k))
        ++k;
    return k;
}

void Speaker::skip(size_t n) {
    int64_t end = sample_ + static_cast<int64_t>(n);
    while (sample_ < end) {
        int64_t change = nextChangeSample();
        // The case's filter follows every sample it is given until it comes to rest.
        if (change <= sample_ || (sound_ == SpeakerSound::Case && !quiet())) {
            step();
            continue;
        }
        // No change inside: only the envelope moves, and it stops once it has arrived.
        int64_t stretch = std::min(change, end) - sample_;
        float target = hz_ > 0 ? 1.0f : 0.0f;
        for (int64_t k = 0; k < stretch && envelope_ != target; ++k)
            envelope_ += envelope_ < target ? std::min(ramp_, target - envelope_)
                                            : -std::min(ramp_, envelope_ - target);
        sample_ += stretch;
    }
}

} // namespace machine
