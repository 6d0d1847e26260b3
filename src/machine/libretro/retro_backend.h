// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The backend of the libretro core. Its clock is virtual, as the headless machine's is, and the
// frontend's frames move it: frame n ends at floor(n x 1,000,000 / rate) microseconds, so no
// rounding drifts, and the clock never runs past the end of the frame the frontend is running.
// A wait that reaches the end hands the turn to the frontend's side (GameThread) and goes on in
// the next frame; input, which comes at the start of a frame, ends it there.
#include <cstdint>

#include "machine/backend.h"
#include "machine/libretro/game_thread.h"
#include "machine/libretro/sound.h"
#include "machine/program_exit.h"

namespace machine::libretro {

// The frame rates the core offers, in thousandths of a frame a second.
constexpr int kRate60 = 60000;
constexpr int kRateVga = 70086;

// The end of frame n at `rate`, and the first frame end of that rate after `t`.
int64_t frameEnd(int64_t n, int rate);
int64_t frameEndAfter(int64_t t, int rate);

// The status of a program ended (by a ProgramExit thrown on the game's side, as every program
// end is) because it went past the call a save state was saved in.
constexpr int kPastTheSave = 3;

class RetroBackend : public Backend {
  public:
    RetroBackend(GameThread& thread, Sound& sound) : thread_(thread), sound_(sound) {}

    // The frontend's side. The program may run until `end`, the end of a frame; `input` says
    // whether input reached the machine at the frame's start, which ends the wait it is in.
    void runUntil(int64_t end, bool input);
    bool graphics() const { return graphics_; }
    // Whether the picture may have changed since the last look (and from now on, not).
    bool pictureChanged();
    // While a save state is played again: the program must be in this call when the clock
    // comes to the moment of the save, and ends at once when it goes past it (0: no such bound).
    void stayInCall(uint64_t call) { lastCall_ = call; }

    int64_t now() override { return clock_.now; }
    VirtualClock* virtualClock() override { return &clock_; }
    void waitUntil(int64_t until) override;
    // Input comes at the start of a frame, never while the program runs.
    void pump() override;
    void showGraphics(bool on) override {
        graphics_ = on;
        shown_ = true;
    }
    // The frontend is shown the frame buffer as it is when each of its frames ends; the core
    // shows changes here, or keeps them for a frame to come.
    void present(const uint8_t*, const uint8_t (*)[3]) override { shown_ = true; }
    void speaker(int64_t at, unsigned hz) override { sound_.change(at, hz); }
    // As on the headless machine, a sound() moves the clock by its 20 us at once.
    int64_t soundLead() const override { return 0; }
    // Input ends a wait (at the start of a frame), so a poll that found nothing may nap until
    // something is due, as in the window.
    int64_t idleNap() const override { return 1000000; }
    [[noreturn]] void exitProgram(int status) override;

  private:
    GameThread& thread_;
    Sound& sound_;
    VirtualClock clock_;
    bool input_ = false;
    bool graphics_ = false;
    uint64_t lastCall_ = 0;
    bool shown_ = true; // the picture changed since pictureChanged() last looked
};

} // namespace machine::libretro
