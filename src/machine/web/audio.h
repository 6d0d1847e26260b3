#pragma once
// The PC speaker through Web Audio. The page's audio callback asks for samples on the browser's
// main thread, between two waits of the program; they are rendered from the machine's speaker
// timeline a fixed delay behind the clock, so every change is known before its samples are
// made. Until the player's first click starts the audio context the speaker is silent and
// nothing else changes.
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/speaker.h"

namespace machine::web {

class Audio {
  public:
    // The audio context runs at `rate` and asks for `frames` samples at a time.
    void start(int rate, int frames);
    void stop();

    // A change of the speaker at timeline time `at`: hz > 0 a tone, 0 silence.
    void change(int64_t at, unsigned hz);

    // The next `frames` samples, for the clock reading `now`.
    const float* render(int frames, int64_t now);

  private:
    std::unique_ptr<Speaker> speaker_;
    int64_t bufferMicros_ = 0;
    int64_t delay_ = 0;
    unsigned hz_ = 0; // the last tone asked for
    std::vector<float> samples_;
};

} // namespace machine::web
