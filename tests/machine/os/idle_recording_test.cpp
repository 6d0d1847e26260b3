// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A recording of a program left alone on the real clock: a poll that finds nothing naps until
// the next tick, so the recording keeps about one clock answer a tick. A sleep that returned
// early (whole milliseconds only, say) would end each nap before its time, and every clock read
// would be kept with its time: dozens a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "machine/backend.h"
#include "machine/dos.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/os/sleep.h"
#include "machine/recording/recorder.h"
#include "machine/recording/recording_reader.h"

namespace {

namespace rec = machine::recording;

// The real clock, and waits as the window's: the part of a wait under a millisecond slept
// through at once, longer ones in whole milliseconds. Nothing is shown and no input comes.
class RealClock : public machine::Backend {
  public:
    int64_t now() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }
    void waitUntil(int64_t until) override {
        for (int64_t left = until - now(); left > 0; left = until - now()) {
            if (left < 1000) {
                machine::os::sleepMicros(left);
                return;
            }
            machine::os::sleepMicros(left / 1000 * 1000);
        }
    }
    void pump() override {}
    void showGraphics(bool) override {}
    void present(const uint8_t*, const uint8_t (*)[3]) override {}
    void speaker(int64_t, unsigned) override {}
    [[noreturn]] void exitProgram(int status) override { throw machine::ProgramExit{status}; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST(IdleRecording, KeepsAboutOneClockAnswerATick) {
    std::vector<uint8_t> bytes;
    rec::Header header;
    header.program = "test";
    machine::Recorder recorder(header, [&bytes](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
    RealClock backend;
    machine::install(&backend);
    machine::record(&recorder);
    // A menu's loop: the keys, then the clock, over and over, for a second and a half.
    long first = 0, last = 0;
    machine::runToEnd([&] {
        first = last = dos::clock();
        while (last - first < 27) {
            dos::kbhit();
            last = dos::clock();
        }
    });
    machine::record(nullptr);

    rec::Recording recording;
    rec::Problem problem;
    ASSERT_TRUE(rec::parse(bytes.data(), bytes.size(), recording, problem)) << problem.what;
    rec::Records records(recording);
    rec::Record r;
    long clocks = 0;
    while (records.next(r))
        clocks += r.kind == rec::Kind::Clock;
    const long ticks = last - first;
    EXPECT_GE(clocks, ticks) << "every tick is seen";
    EXPECT_LE(clocks, 2 * ticks + 4) << "clock answers kept in " << ticks << " ticks";
}

} // namespace
