// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The backend's clock: microseconds since the backend was made, on the steady clock, read by the
// main thread and the audio thread alike. A playback at another speed runs it that much faster.
#include <chrono>
#include <cstdint>

namespace machine::sdl {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit Clock(double speed = 1) : speed_(speed) {}

    int64_t micros() const {
        auto since = std::chrono::steady_clock::now() - start_;
        auto real = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
        return speed_ == 1 ? real : static_cast<int64_t>(static_cast<double>(real) * speed_);
    }
    // Real microseconds from now until the clock reads `micros`.
    int64_t realMicrosUntil(int64_t micros) const {
        auto left = at(micros) - std::chrono::steady_clock::now();
        return std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    }
    TimePoint at(int64_t micros) const {
        if (speed_ != 1)
            micros = static_cast<int64_t>(static_cast<double>(micros) / speed_);
        return start_ + std::chrono::microseconds(micros);
    }

  private:
    TimePoint start_ = std::chrono::steady_clock::now();
    double speed_;
};

} // namespace machine::sdl
