// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The clock of the real program against the system's monotonic clock: the window's backend
// polled as the menu polls it (keys, then the clock) for a while, each new tick noted with the
// moment it was seen; then delay() asked for a range of lengths. Prints "name value" lines.
// usage: bench_ticks SECONDS   (under an X server)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/command_line.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

constexpr double kRate = 1193182.0 / 65536;

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    machine::SdlBackend backend{machine::PortOptions{}};
    machine::install(&backend);
    dos::setVideoMode(0x13);
    // Where the backend's clock started, on ours.
    auto start = Clock::now() - std::chrono::microseconds(backend.now());

    struct Seen {
        long tick;
        double at; // seconds since start
    };
    std::vector<Seen> seen;
    long last = dos::clock();
    while (secondsBetween(start, Clock::now()) < seconds) {
        dos::kbhit();
        long tick = dos::clock();
        if (tick != last)
            seen.push_back({last = tick, secondsBetween(start, Clock::now())});
    }

    // The rate: a straight line through the moments the ticks were seen.
    double n = static_cast<double>(seen.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Seen& s : seen) {
        sx += s.at;
        sy += static_cast<double>(s.tick);
        sxx += s.at * s.at;
        sxy += s.at * static_cast<double>(s.tick);
    }
    double rate = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // How late each tick was seen after it began.
    double lateSum = 0, lateMax = 0;
    for (const Seen& s : seen) {
        double late = s.at - static_cast<double>(machine::tickStart(s.tick)) / 1e6;
        lateSum += late;
        lateMax = std::max(lateMax, late);
    }
    const Seen& end = seen.back();
    std::printf("ticks %ld\n", end.tick);
    std::printf("tick_rate %.5f\n", rate);
    std::printf("tick_rate_error_percent %.5f\n", 100 * std::abs(rate - kRate) / kRate);
    std::printf("tick_count_error_percent %.5f\n",
                100 * std::abs(static_cast<double>(end.tick) - end.at * kRate) / (end.at * kRate));
    std::printf("tick_late_ms_mean %.3f\n", 1e3 * lateSum / n);
    std::printf("tick_late_ms_max %.3f\n", 1e3 * lateMax);

    for (unsigned ms : {1u, 5u, 15u, 100u}) {
        double sum = 0, worst = 0;
        int times = ms < 100 ? 100 : 20;
        for (int i = 0; i < times; ++i) {
            auto t = Clock::now();
            dos::delay(ms);
            double over = secondsBetween(t, Clock::now()) * 1e3 - ms;
            sum += over;
            worst = std::max(worst, over);
        }
        std::printf("delay%u_over_ms_mean %.3f\n", ms, sum / times);
        std::printf("delay%u_over_ms_max %.3f\n", ms, worst);
    }
    backend.exitProgram(0);
}
