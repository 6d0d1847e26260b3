#pragma once
// The PC speaker on the sound card. The machine stamps tone changes on its timeline a little
// ahead of real time; the audio thread renders that timeline a fixed delay behind the clock, so
// every change is known before its samples are made. Without a sound device the speaker is
// silent and nothing else changes.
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

    void open();
    // Silences the speaker (letting its fade-out play) and closes the device.
    void close();
    bool isOpen() const { return device_ != 0; }

    // A change of the speaker at timeline time `at`: hz > 0 a tone, 0 silence.
    void change(int64_t at, unsigned hz);

    // How far the rendering runs behind the clock, in microseconds.
    int64_t delay() const { return delay_; }

  private:
    static void callback(void* self, uint8_t* stream, int bytes);
    void fill(float* out, int frames);

    const Clock& clock_;
    uint32_t device_ = 0;
    int channels_ = 1;
    int64_t bufferMicros_ = 0;
    int64_t delay_ = 0;
    // Below: shared with the audio thread, under the device lock.
    std::unique_ptr<Speaker> speaker_;
    unsigned hz_ = 0; // the last tone asked for
    std::vector<float> mono_;
};

} // namespace machine::sdl
