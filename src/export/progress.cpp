// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "export/progress.h"

#include <algorithm>
#include <cstdio>

namespace exporter {
namespace {

constexpr int kBarWidth = 40;

} // namespace

Progress::Progress(int64_t total) : total_(total) {}

void Progress::show(int64_t at) {
    auto now = Clock::now();
    if (now - began_ < std::chrono::seconds(1) || now - drawn_ < std::chrono::milliseconds(100))
        return;
    drawn_ = now;
    shown_ = true;
    double part = total_ > 0 ? std::min(1.0, static_cast<double>(at) / total_) : 0;
    int filled = static_cast<int>(part * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    long played = static_cast<long>(at / 1000000), length = static_cast<long>(total_ / 1000000);
    std::fprintf(stderr, "\r[%s] %3d%%  %ld:%02ld / %ld:%02ld", bar, static_cast<int>(part * 100),
                 played / 60, played % 60, length / 60, length % 60);
    std::fflush(stderr);
}

void Progress::done() {
    if (shown_)
        std::fprintf(stderr, "\r%*s\r", kBarWidth + 24, "");
}

} // namespace exporter
