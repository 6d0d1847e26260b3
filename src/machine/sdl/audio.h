// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The PC speaker on the sound card. The machine stamps tone changes on its timeline a little
// ahead of real time; the audio thread renders that timeline a fixed delay behind the clock, so
// every change is known before its samples are made. Without a sound device the speaker is
// silent and nothing else changes.
//
// SDL's audio thread wakes for every buffer, paused or not, and the speaker is silent most of
// the time: the device is opened at the first tone and closed again after a second of silence.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/sdl/clock.h"
#include "machine/speaker.h"

namespace machine::sdl {

class Audio {
  public:
    explicit Audio(const Clock& clock) : clock_(clock) {}
    ~Audio() { close(); }

    // How the speaker sounds, from the next time the device opens: chosen before the first tone.
    void choose(SpeakerSound sound) { sound_ = sound; }

    // A change of the speaker at timeline time `at`: hz > 0 a tone, 0 silence. A tone opens the
    // device when it is closed.
    void change(int64_t at, unsigned hz);
    // Closes the device once the speaker has been silent for a while. The backend calls it
    // before it naps.
    void rest();
    // When rest() will close the device if nothing sounds before then (clock time), or never.
    int64_t restDue() const;
    // Silences the speaker (letting its fade-out play) and lets the device go for good.
    void close();
    bool isOpen() const { return device_ != 0; }

    // How far the rendering runs behind the clock, in microseconds.
    int64_t delay() const { return delay_; }
    // When (on the clock) the device last handed over a sound after it opened, or -1: what
    // the benchmarks measure the wake-up of the device by.
    int64_t heardAt() const { return heardAt_.load(); }

  private:
    bool open();
    // No device can be had: says so once, and the game plays silent.
    bool giveUp();
    void closeDevice();
    static void callback(void* self, uint8_t* stream, int bytes);
    void fill(float* out, int frames);

    const Clock& clock_;
    SpeakerSound sound_ = SpeakerSound::Square;
    uint32_t device_ = 0;
    bool started_ = false;     // SDL's audio subsystem is up
    bool unavailable_ = false; // no device could be opened: the game plays silent
    int channels_ = 1;
    int64_t bufferMicros_ = 0;
    int64_t delay_ = 0;
    int64_t lastChange_ = 0; // timeline time of the last change
    // Below: shared with the audio thread, under the device lock.
    std::unique_ptr<Speaker> speaker_;
    unsigned hz_ = 0; // the last tone asked for
    std::vector<float> mono_;
    std::atomic<int64_t> heardAt_{-1};
};

} // namespace machine::sdl
