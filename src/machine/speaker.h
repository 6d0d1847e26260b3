// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The PC speaker as a sound: a timeline of tone changes rendered as a phase-continuous square
// wave. Changes fall between samples; each sample is the mean of the wave over its own span, so
// fast sweeps keep their exact timing and do not alias into whistles. A short ramp on every
// start and stop keeps them free of clicks.
//
// The wave's phase is worked out from the time since the last change, not added up sample by
// sample, so that skip() can move over a stretch without changes at once and still leave the
// speaker exactly where rendering would have: a save state of a long run is loaded by playing
// its timeline again, and rendering an hour of it would take seconds.
//
// The wave is heard as it is, or through the small speaker of a PC case (speaker_cone.h): the
// same tones at the same times, in the colour the player chose.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "machine/speaker_cone.h"

namespace machine {

// How the speaker sounds: the raw square wave, or as the small speaker of a PC case played it.
enum class SpeakerSound { Square, Case };

// The names the player chooses them by ("square", "speaker"), in every program.
const char* speakerSoundName(SpeakerSound sound);
// The sound of a name; false when it names none.
bool speakerSoundOfName(const std::string& name, SpeakerSound& sound);

class Speaker {
  public:
    explicit Speaker(int rate, SpeakerSound sound = SpeakerSound::Square, float volume = 0.18f);

    // Sounds from the next sample on as `sound`. A change while the speaker rings starts the
    // case's filter afresh.
    void setSound(SpeakerSound sound);
    SpeakerSound sound() const { return sound_; }

    // A tone change at `at` microseconds on the timeline: hz > 0 a tone, 0 silence. Changes
    // come in time order; one earlier than what has been rendered takes effect at once.
    void change(int64_t at, unsigned hz);

    // Renders the next n samples (mono, -1..1) and advances the render position.
    void render(float* out, size_t n);

    // Advances the render position by n samples exactly as render() would, without making them.
    void skip(size_t n);

    // Moves the render position to the sample that holds `at`, dropping changes before it and
    // keeping the tone they leave. Used to follow a clock the audio device drifts from.
    void seek(int64_t at);

    int rate() const { return rate_; }
    // Timeline time of the next sample to render, in microseconds.
    int64_t position() const { return sample_ * 1000000 / rate_; }
    bool pending() const { return !changes_.empty(); }
    // Nothing sounds, fades out or rings on, and nothing is to come: the next samples are all 0.
    bool silent() const { return quiet() && changes_.empty(); }

  private:
    struct Change {
        int64_t at;
        unsigned hz;
    };
    // Integral of the unit square wave over one cycle's phase p (the wave is +1 on the first
    // half of a cycle and -1 on the second).
    static double squareIntegral(double phase);

    // The tone the wave runs at: after a stop the last tone goes on under the falling ramp.
    unsigned running() const { return hz_ > 0 ? hz_ : lastHz_; }
    // The phase, in cycles, at `t` seconds.
    double phaseAt(double t) const { return base_ + running() * (t - since_); }
    // Makes the next sample, taking the changes that fall inside it.
    float step();
    // The first sample, from the next one on, that a pending change falls inside.
    int64_t nextChangeSample() const;
    // No tone, no fade, and the case's filter at rest: the samples are 0 until the next change.
    bool quiet() const { return hz_ == 0 && envelope_ == 0 && cone_.atRest(); }

    int rate_;
    SpeakerSound sound_;
    Cone cone_;
    float volume_;
    double dt_;           // one sample, in seconds
    float ramp_;          // how far the envelope moves in one sample
    int64_t sample_ = 0;  // index of the next sample
    unsigned hz_ = 0;     // tone sounding now
    unsigned lastHz_ = 0; // the last tone, heard while a stop ramps down
    double since_ = 0;    // when the running tone took over, in seconds
    double base_ = 0;     // its phase then, in cycles, 0..1
    float envelope_ = 0;  // 0..1, ramps toward on/off
    std::deque<Change> changes_;
};

} // namespace machine
