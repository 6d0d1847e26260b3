// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/audio.h"

#include <algorithm>

#include "machine/web/page.h"

namespace machine::web {
namespace {

// The most that one feed renders: a wait longer than this has let the worklet run dry anyway.
constexpr int64_t kLongestFeedMicros = 100000;

} // namespace

void Audio::start(int rate, int64_t now) {
    speaker_ = std::make_unique<Speaker>(rate, sound_);
    speaker_->seek(now);
    hz_ = 0;
    quiet_ = true;
}

void Audio::stop() {
    speaker_.reset();
}

void Audio::choose(SpeakerSound sound) {
    sound_ = sound;
    if (speaker_)
        speaker_->setSound(sound);
}

void Audio::change(int64_t at, unsigned hz) {
    if (!speaker_)
        return;
    speaker_->change(at, hz);
    hz_ = hz;
    quiet_ = false;
}

bool Audio::sounding() const {
    return speaker_ && !quiet_;
}

// The machine stamps a change at or after the moment it is made, so every change up to now is
// known: the timeline can be rendered right up to the clock.
void Audio::feed(int64_t now) {
    if (!speaker_)
        return;
    if (quiet_) {
        speaker_->seek(now);
        return;
    }
    if (now - speaker_->position() > kLongestFeedMicros)
        speaker_->seek(now - kLongestFeedMicros);
    int64_t frames = (now - speaker_->position()) * speaker_->rate() / 1000000;
    if (frames <= 0)
        return;
    bool silent = hz_ == 0;
    samples_.resize(static_cast<size_t>(frames));
    speaker_->render(samples_.data(), samples_.size());
    zarvok_page_play(samples_.data(), static_cast<int>(frames));
    // A stop has faded out once a silent stretch renders only zeros.
    quiet_ = silent && !speaker_->pending() &&
             std::all_of(samples_.begin(), samples_.end(), [](float v) { return v == 0; });
}

} // namespace machine::web
