// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Turns a playback on the virtual clock into a clip: frame k shows the picture the machine
// presented last at or before k / fps seconds, and the speaker timeline is rendered by the same
// speaker code as the window, in step with the frames. Each frame goes with its own sound, so
// that what waits to be written stays one frame long however long the picture stands still.
#include <cstdint>
#include <functional>
#include <vector>

#include "export/clip.h"
#include "machine/headless/headless.h"
#include "machine/picture/sharp_scaler.h"
#include "machine/speaker.h"

namespace exporter {

class Capture {
  public:
    // A clip `length` microseconds long: the frames that end within it, the speaker sounding as
    // `sound`. `progress` is told how far the run has come, in microseconds of its clock.
    Capture(Clip& clip, machine::Headless& screen, int64_t length, machine::SpeakerSound sound,
            std::function<void(int64_t)> progress);

    // The machine presented a picture at `at`.
    void presented(int64_t at);
    // The run has ended: the rest of the clip shows its last picture. A clip that must stop
    // sooner (its recording stopped being true there) ends at `until`.
    bool finish(int64_t until = INT64_MAX);
    bool failed() const { return failed_; }
    int64_t frames() const { return frame_; }

  private:
    // Writes the sound up to `until` and every frame due before it.
    void emitUntil(int64_t until);
    void soundUntil(int64_t until);
    int64_t frameTime(int64_t k) const;
    void takePicture();

    Clip& clip_;
    machine::Headless& screen_; // its tone log is emptied as the tones are taken
    std::function<void(int64_t)> progress_;
    machine::SharpScaler scaler_;
    machine::Speaker speaker_;
    int64_t frames_;                // in the clip
    int64_t frame_ = 0;             // the next frame to write
    int64_t sampled_ = 0;           // the next sample to render
    std::vector<uint32_t> picture_; // the picture on show, as the clip takes it
    std::vector<uint8_t> indices_;
    uint32_t palette_[256] = {};
    std::vector<float> samples_;
    bool changed_ = true; // the picture differs from the last frame written
    bool failed_ = false;
};

} // namespace exporter
