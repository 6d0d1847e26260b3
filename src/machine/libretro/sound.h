// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The PC speaker for the frontend: the machine's timeline of tone changes rendered by the same
// speaker as the window's, frame by frame, as 16-bit stereo at 48000 samples a second (the
// window's rate; 800 samples make a frame at 60 a second). Each frame gets the samples up to its
// end on the timeline, so the fractions of a sample carry over and an hour of frames is an hour
// of samples.
#include <cstdint>
#include <vector>

#include "machine/speaker.h"

namespace machine::libretro {

class Sound {
  public:
    static constexpr int kRate = 48000;

    // A change of the speaker at timeline time `at`: hz > 0 a tone, 0 silence.
    void change(int64_t at, unsigned hz) { speaker_.change(at, hz); }
    // How the speaker sounds from the next frame on (the core's option).
    void choose(SpeakerSound sound) { speaker_.setSound(sound); }
    // The samples from the last frame's end to `end` (microseconds): left and right, in turn.
    const std::vector<int16_t>& renderTo(int64_t end);
    // Moves on to `end` without making the samples, leaving the speaker exactly where rendering
    // would: a save state's run, played again, goes on with the sound it had.
    void skipTo(int64_t end);

  private:
    static int64_t samplesAt(int64_t micros) { return micros * kRate / 1000000; }

    Speaker speaker_{kRate};
    int64_t samples_ = 0; // made or skipped so far
    std::vector<float> mono_;
    std::vector<int16_t> stereo_;
};

} // namespace machine::libretro
