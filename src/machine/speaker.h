// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The PC speaker as a sound: a timeline of tone changes rendered as a phase-continuous square
// wave. Changes fall between samples; each sample is the mean of the wave over its own span, so
// fast sweeps keep their exact timing and do not alias into whistles. A short ramp on every
// start and stop keeps them free of clicks.
#include <cstddef>
#include <cstdint>
#include <deque>

namespace machine {

class Speaker {
  public:
    explicit Speaker(int rate, float volume = 0.18f);

    // A tone change at `at` microseconds on the timeline: hz > 0 a tone, 0 silence. Changes
    // come in time order; one earlier than what has been rendered takes effect at once.
    void change(int64_t at, unsigned hz);

    // Renders the next n samples (mono, -1..1) and advances the render position.
    void render(float* out, size_t n);

    // Moves the render position to the sample that holds `at`, dropping changes before it and
    // keeping the tone they leave. Used to follow a clock the audio device drifts from.
    void seek(int64_t at);

    int rate() const { return rate_; }
    // Timeline time of the next sample to render, in microseconds.
    int64_t position() const { return sample_ * 1000000 / rate_; }
    bool pending() const { return !changes_.empty(); }

  private:
    struct Change {
        int64_t at;
        unsigned hz;
    };
    // Integral of the unit square wave over one cycle's phase p (the wave is +1 on the first
    // half of a cycle and -1 on the second).
    static double squareIntegral(double phase);

    int rate_;
    float volume_;
    int64_t sample_ = 0;  // index of the next sample
    unsigned hz_ = 0;     // tone sounding now
    unsigned lastHz_ = 0; // the last tone, heard while a stop ramps down
    double phase_ = 0;    // in cycles, kept in 0..1
    float envelope_ = 0;  // 0..1, ramps toward on/off
    std::deque<Change> changes_;
};

} // namespace machine
