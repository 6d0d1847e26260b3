// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "machine/sdl/alsa_quiet.h"

namespace machine::sdl {
namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 256; // about 5 ms
// Beyond one buffer, how far the rendering stays behind the clock: the machine stamps a change
// at or after the moment it is made, so the rendered span must end before now.
constexpr int64_t kMarginMicros = 4000;
// How long a stop takes to fade out in the renderer, and the case's speaker to ring down.
constexpr int64_t kFadeMicros = 8000;
// How far a sounding tone may drift from the clock before it is moved back into place.
constexpr int64_t kDriftMicros = 5000;
// The silence after which the device is closed: longer than the pauses inside the game's
// sounds and between most of them while the wall falls.
constexpr int64_t kRestMicros = 1000000;

} // namespace

bool Audio::open() {
    if (unavailable_)
        return false;
    if (!started_) {
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return giveUp();
    }
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kFrames;
    want.callback = &Audio::callback;
    want.userdata = this;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_)
        return giveUp();
    speaker_ = std::make_unique<Speaker>(have.freq, sound_);
    channels_ = have.channels;
    bufferMicros_ = int64_t{have.samples} * 1000000 / have.freq;
    delay_ = bufferMicros_ + kMarginMicros;
    hz_ = 0;
    mono_.resize(have.samples);
    heardAt_ = -1;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool Audio::giveUp() {
    // Asking again at every tone would only cost time.
    unavailable_ = true;
    std::fprintf(stderr, "zarvok: no sound device: the game plays silent\n");
    return false;
}

void Audio::closeDevice() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    speaker_.reset();
}

void Audio::close() {
    if (device_) {
        SDL_LockAudioDevice(device_);
        bool sounding = hz_ != 0;
        if (sounding) {
            // An earlier time than what has been rendered: the stop takes effect at once.
            speaker_->change(0, 0);
            hz_ = 0;
        }
        SDL_UnlockAudioDevice(device_);
        if (sounding)
            std::this_thread::sleep_for(std::chrono::microseconds(bufferMicros_ + kFadeMicros));
        closeDevice();
    }
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

int64_t Audio::restDue() const {
    // hz_ is written only by this thread.
    return device_ && hz_ == 0 ? lastChange_ + kRestMicros : INT64_MAX;
}

void Audio::rest() {
    if (clock_.micros() >= restDue())
        closeDevice();
}

void Audio::change(int64_t at, unsigned hz) {
    if (!device_ && (hz == 0 || !open()))
        return; // silence needs no device
    SDL_LockAudioDevice(device_);
    speaker_->change(at, hz);
    hz_ = hz;
    SDL_UnlockAudioDevice(device_);
    lastChange_ = at;
}

void Audio::callback(void* self, uint8_t* stream, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    int frames = bytes / static_cast<int>(sizeof(float)) / audio->channels_;
    audio->fill(reinterpret_cast<float*>(stream), frames);
}

void Audio::fill(float* out, int frames) {
    // Follow the clock. While silent that costs nothing, so do it exactly; while a tone sounds,
    // only when the device's pace has drifted by more than a few ms (or by more than the jitter
    // of its buffers), as a jump in the middle of a sound is heard.
    int64_t target = std::max<int64_t>(0, clock_.micros() - delay_);
    int64_t drift = speaker_->position() - target;
    bool silent = hz_ == 0 && !speaker_->pending();
    if (silent ? drift != 0 : std::abs(drift) > std::max(kDriftMicros, bufferMicros_))
        speaker_->seek(target);

    mono_.resize(static_cast<size_t>(frames));
    speaker_->render(mono_.data(), mono_.size());
    if (heardAt_.load(std::memory_order_relaxed) < 0 &&
        std::any_of(mono_.begin(), mono_.end(), [](float s) { return s != 0; }))
        heardAt_ = clock_.micros();
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels_; ++c)
            out[f * channels_ + c] = mono_[static_cast<size_t>(f)];
}

} // namespace machine::sdl
