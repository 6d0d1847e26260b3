#include "machine/web/audio.h"

#include <algorithm>
#include <cstdlib>

namespace machine::web {
namespace {

// Beyond one buffer, how far the rendering stays behind the clock: the machine stamps a change
// at or after the moment it is made, so the rendered span must end before now. The callback
// runs on the page's main thread and may come a few ms late.
constexpr int64_t kMarginMicros = 6000;
// How far a sounding tone may drift from the clock before it is moved back into place.
constexpr int64_t kDriftMicros = 8000;

} // namespace

void Audio::start(int rate, int frames) {
    speaker_ = std::make_unique<Speaker>(rate);
    bufferMicros_ = int64_t{frames} * 1000000 / rate;
    delay_ = bufferMicros_ + kMarginMicros;
    hz_ = 0;
}

void Audio::stop() {
    speaker_.reset();
}

void Audio::change(int64_t at, unsigned hz) {
    if (!speaker_)
        return;
    speaker_->change(at, hz);
    hz_ = hz;
}

const float* Audio::render(int frames, int64_t now) {
    samples_.assign(static_cast<size_t>(std::max(frames, 0)), 0.0f);
    if (!speaker_)
        return samples_.data();
    // Follow the clock. While silent that costs nothing, so do it exactly; while a tone sounds,
    // only when the callbacks' pace has drifted by more than a few ms (or by more than the
    // jitter of their buffers), as a jump in the middle of a sound is heard.
    int64_t target = std::max<int64_t>(0, now - delay_);
    int64_t drift = speaker_->position() - target;
    bool silent = hz_ == 0 && !speaker_->pending();
    if (silent ? drift != 0 : std::abs(drift) > std::max(kDriftMicros, bufferMicros_))
        speaker_->seek(target);
    speaker_->render(samples_.data(), samples_.size());
    return samples_.data();
}

} // namespace machine::web
