// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "export/capture.h"

#include <algorithm>

#include "machine/machine.h"
#include "machine/picture/picture.h"

namespace exporter {
namespace {

uint32_t colour(const uint8_t rgb6[3]) {
    return 0xFF000000u | uint32_t{machine::widenComponent(rgb6[0])} << 16 |
           uint32_t{machine::widenComponent(rgb6[1])} << 8 | machine::widenComponent(rgb6[2]);
}

} // namespace

Capture::Capture(Clip& clip, machine::Headless& screen, int64_t length, machine::SpeakerSound sound,
                 std::function<void(int64_t)> progress)
    : clip_(clip), screen_(screen), progress_(std::move(progress)),
      speaker_(Clip::kSampleRate, sound), frames_(length * clip.framesPerSecond() / 1000000),
      picture_(Clip::kWidth * Clip::kHeight, 0xFF000000u),
      indices_(Clip::kWidth * Clip::kHeight, 0) {
    scaler_.resize(Clip::kWidth, Clip::kHeight);
    std::fill(std::begin(palette_), std::end(palette_), 0xFF000000u); // opaque black
}

int64_t Capture::frameTime(int64_t k) const {
    return k * 1000000 / clip_.framesPerSecond();
}

// A GIF keeps the picture's own colours: each game pixel becomes a block of 3 columns and 3 or
// 4 rows. A video takes the picture as the window shows it, sharp and 4:3.
void Capture::takePicture() {
    const uint8_t* pixels = machine::frameBuffer();
    for (int i = 0; i < 256; ++i)
        palette_[i] = colour(machine::palette()[i]);
    if (clip_.paletted()) {
        for (int y = 0; y < Clip::kHeight; ++y) {
            const uint8_t* row = pixels + (y * 200 / Clip::kHeight) * 320;
            uint8_t* out = indices_.data() + y * Clip::kWidth;
            for (int x = 0; x < Clip::kWidth; ++x)
                out[x] = row[x / 3];
        }
        return;
    }
    scaler_.scale(pixels, palette_, 0, Clip::kHeight - 1,
                  reinterpret_cast<uint8_t*>(picture_.data()), Clip::kWidth * 4);
}

void Capture::soundUntil(int64_t until) {
    if (!clip_.hasSound())
        return;
    for (const machine::Headless::Tone& tone : screen_.tones)
        speaker_.change(tone.at, tone.hz);
    screen_.tones.clear();
    int64_t end = until * Clip::kSampleRate / 1000000;
    if (end <= sampled_)
        return;
    samples_.resize(static_cast<size_t>(end - sampled_));
    speaker_.render(samples_.data(), samples_.size());
    sampled_ = end;
    if (!clip_.addSamples(samples_.data(), samples_.size()))
        failed_ = true;
}

// Every tone change before `until` is known: the machine stamps each at or after the moment it
// is made.
void Capture::emitUntil(int64_t until) {
    until = std::min(until, frameTime(frames_));
    while (!failed_ && frameTime(frame_) < until) {
        soundUntil(std::min(until, frameTime(frame_ + 1)));
        bool ok = clip_.paletted() ? clip_.addFrame(indices_.data(), palette_, changed_)
                                   : clip_.addFrame(picture_.data(), changed_);
        failed_ = failed_ || !ok;
        changed_ = false;
        ++frame_;
        progress_(frameTime(frame_));
    }
    soundUntil(until);
}

void Capture::presented(int64_t at) {
    emitUntil(at);
    takePicture();
    changed_ = true;
}

bool Capture::finish(int64_t until) {
    if (until < frameTime(frames_))
        frames_ = until * clip_.framesPerSecond() / 1000000;
    emitUntil(frameTime(frames_));
    return !failed_;
}

} // namespace exporter
