// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A progress bar on stderr, for an export that takes longer than a second: drawn anew in place
// ten times a second at most, cleared when done.
#include <chrono>
#include <cstdint>

namespace exporter {

class Progress {
  public:
    // `total`: how far the run goes, in microseconds of its clock (0: unknown).
    explicit Progress(int64_t total);
    void show(int64_t at);
    void done();

  private:
    using Clock = std::chrono::steady_clock;
    int64_t total_;
    Clock::time_point began_ = Clock::now();
    Clock::time_point drawn_{};
    bool shown_ = false;
};

} // namespace exporter
