// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "run_maker.h"

#include <cstdio>
#include <stdexcept>

#include "machine/controls/keys.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/recording/opening.h"
#include "machine/recording/recorder.h"
#include "machine/results/watcher.h"
#include "program/game.h"
#include "shell/globals.h"

namespace {

using machine::Headless;
namespace key = machine::key;

// Times here are microseconds, the unit of the plan's Micros fields, so 500 * kMs is half a
// second.
constexpr int64_t kMs = 1000;

// Nothing here blocks: each step queues key events and a callback for a later time, and passes
// that time on. The chain goes from menu to play, which repeats itself, then to over and back to
// menu until runOver. The screen, plan and watcher are held by reference and must outlive the run.
class Player {
  public:
    Player(Headless& screen, const RunPlan& plan, const machine::results::Watcher& watcher)
        : screen_(screen), plan_(plan), watcher_(watcher), seed_(plan.seed) {}

    void start() {
        screen_.tap(500 * kMs, key::Space); // past the title
        screen_.at(1500 * kMs, [this] { menu(1500 * kMs); });
    }

  private:
    // The multiplication wraps at 32 bits by design; the upper half is returned because the low
    // bits of such a generator repeat after short cycles.
    uint32_t next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 16;
    }

    int64_t taps(int64_t t, int k, int times) {
        for (int i = 0; i < times; ++i, t += 60 * kMs)
            screen_.tap(t, k);
        return t;
    }

    // A timed run is checked only in the menu, so a game in progress at runMicros is still played
    // out.
    bool runOver(int64_t t) const {
        return plan_.runMicros > 0 ? t >= plan_.runMicros
                                   : games_ >= static_cast<int>(plan_.levels.size());
    }

    void menu(int64_t t) {
        // Empty levels must stop here, or the remainder below would divide by zero.
        if (runOver(t) || plan_.levels.empty()) {
            if (plan_.quit)
                screen_.tap(t, key::Q);
            else
                screen_.at(t + 500 * kMs, [this] { screen_.exitProgram(0); });
            return;
        }
        int want = plan_.levels[static_cast<size_t>(games_) % plan_.levels.size()];
        int64_t at = taps(t, key::Up, 5);
        at = taps(at, key::Down, 2); // the difficulty
        // Each Enter moves one step round the cycle 1, 3, 5, 7. From 7 to 3 it takes (-4 / 2 + 4)
        // % 4 = 2 presses, by way of 1; adding 4 keeps the count from going negative.
        at = taps(at, key::Enter, ((want - menuLevel_) / 2 + 4) % 4);
        menuLevel_ = want;
        at = taps(at, key::P, 1);
        int64_t begun = at + 2500 * kMs; // past the fade and the set-up
        screen_.at(begun, [this, begun] { play(begun, begun); });
    }

    void play(int64_t t, int64_t begun) {
        if (endg != 0) {
            release(t);
            over(t);
            return;
        }
        // The held Shift goes up first, so that End arrives with Ctrl alone.
        if (t - begun >= plan_.longestGameMicros) {
            release(t);
            screen_.press(t, key::RightCtrl);
            screen_.tap(t + 10 * kMs, key::End);
            screen_.release(t + 50 * kMs, key::RightCtrl);
            int64_t later = t + 200 * kMs;
            screen_.at(later, [this, later] { over(later); });
            return;
        }
        uint32_t choice = next() % 3;
        int k = choice == 0 ? key::LeftShift : choice == 1 ? key::RightShift : 0;
        if (k != held_) {
            release(t);
            if (k)
                screen_.press(t, k);
            held_ = k;
        }
        // The next choice comes 110 to 440 ms later.
        int64_t later = t + 110 * kMs * (1 + next() % 4);
        screen_.at(later, [this, later, begun] { play(later, begun); });
    }

    void release(int64_t t) {
        if (held_)
            screen_.release(t, held_);
        held_ = 0;
    }

    // The game is over once its score is final, which the watcher sees when the menu is back.
    void over(int64_t t) {
        // The watcher's count passes games_ once the current game is listed; until then this asks
        // again every 100 ms.
        if (watcher_.games().size() > static_cast<size_t>(games_)) {
            ++games_;
            int64_t later = t + 1000 * kMs;
            screen_.at(later, [this, later] { menu(later); });
            return;
        }
        int64_t later = t + 100 * kMs;
        screen_.at(later, [this, later] { over(later); });
    }

    Headless& screen_;
    const RunPlan& plan_;
    const machine::results::Watcher& watcher_;
    uint32_t seed_;
    int games_ = 0;
    int menuLevel_ = 1;
    int held_ = 0;
};

// The game says goodbye on standard output, which is the test's.
} // namespace

std::vector<uint8_t> makeRun(const RunPlan& plan) {
    machine::MemorySink sink;
    machine::Recorder recorder(machine::recording::newHeader(),
                               [&sink](const uint8_t* data, size_t size) {
                                   sink.write(data, size);
                                   return true;
                               });
    Headless screen;
    screen.keep = Headless::kKeepNothing;
    screen.timeLimit = INT64_MAX;
    machine::install(&screen);
    machine::record(&recorder);
    machine::results::Watcher watcher(program::zarvok().view);
    machine::watch(&watcher);
    Player player(screen, plan, watcher);
    // This only queues the first events; they happen inside runToEnd.
    player.start();
    machine::runToEnd(program::zarvok().entry, machine::Console::Silenced);
    // The watcher and recorder are locals, so the machine must let go of both before they are
    // destroyed.
    machine::watch(nullptr);
    machine::record(nullptr);
    if (!recorder.ended())
        throw std::runtime_error("the made run has no end");
    return sink.bytes();
}
