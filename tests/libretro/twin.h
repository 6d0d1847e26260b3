// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The same session on the headless machine of the tests, linked into this program (the core
// has its own copy, which the frontend cannot see): the input of each frame given at the
// frame's start, the picture taken at its end, the tones rendered as the core renders them.
// What the core shows and plays must be exactly this.
#include <cstdint>
#include <vector>

#include "machine/speaker.h"
#include "session.h"

struct TwinRun {
    std::vector<uint32_t> pictures; // each frame's picture checksum (pictureCrc)
    std::vector<int16_t> sound;     // 48000 stereo frames a second, up to the last frame's end
};

// Runs `frames` frames of `session` at `rate` (thousandths of a frame a second), its speaker
// rendered as `sound`.
TwinRun runTwin(const Session& session, int frames, int rate,
                machine::SpeakerSound sound = machine::SpeakerSound::Square);

// The checksum of the machine's picture as a screenshot's is taken (machine::pictureChecksum),
// or of a black one in text mode.
uint32_t pictureCrc(bool graphics);

// The end of frame n at `rate`, as libretro's frames are counted here: floor(n x 1e6 / fps).
int64_t frameEndMicros(int64_t n, int rate);
