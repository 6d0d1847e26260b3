// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The PC speaker through Web Audio. The program renders the machine's speaker timeline up to
// the clock each time it pumps or waits, and hands the samples to the page's audio worklet,
// which plays them after a short cushion against the browser's timer jitter. While the
// speaker is silent nothing is rendered or sent. Until the player's first click starts the
// audio context the speaker is silent and nothing else changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/speaker.h"

namespace machine::web {

class Audio {
  public:
    // The page's audio context runs at `rate`, from the clock reading `now`.
    void start(int rate, int64_t now);
    void stop();

    // How the speaker sounds, from the next sample on: the page's switch, at any time.
    void choose(SpeakerSound sound);

    // A change of the speaker at timeline time `at`: hz > 0 a tone, 0 silence.
    void change(int64_t at, unsigned hz);

    // Renders the timeline up to `now` and sends it to the page; skips silence.
    void feed(int64_t now);

    // Whether samples are due while the program waits: a tone sounds or fades out.
    bool sounding() const;

  private:
    std::unique_ptr<Speaker> speaker_;
    SpeakerSound sound_ = SpeakerSound::Square;
    unsigned hz_ = 0;   // the last tone asked for
    bool quiet_ = true; // silent, and the last stop has faded out
    std::vector<float> samples_;
};

} // namespace machine::web
