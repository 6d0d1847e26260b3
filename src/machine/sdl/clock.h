#pragma once
// The backend's clock: microseconds since the backend was made, on the steady clock, read by the
// main thread and the audio thread alike.
#include <chrono>
#include <cstdint>

namespace machine::sdl {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    int64_t micros() const {
        auto since = std::chrono::steady_clock::now() - start_;
        return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    }
    TimePoint at(int64_t micros) const { return start_ + std::chrono::microseconds(micros); }

  private:
    TimePoint start_ = std::chrono::steady_clock::now();
};

} // namespace machine::sdl
