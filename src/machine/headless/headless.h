// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The headless backend: an in-memory screen, a virtual clock and scripted input, for tests and
// tools. Virtual time moves only when the program waits (delay, a frame wait, the speaker's
// 20 us, the nap of a poll that found nothing), so every run is deterministic and a whole game
// plays in a fraction of a second.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machine/backend.h"
#include "machine/program_exit.h"
#include "machine/speaker.h"

namespace machine {

// Thrown when virtual time passes the backend's time limit: a script that ran out of input.
struct TimeLimit {};

class Headless : public Backend {
  public:
    struct Tone {
        int64_t at;
        unsigned hz; // 0: off
    };
    struct PaletteWrite {
        int64_t at;
        int index;
        uint8_t r, g, b;
    };

    // Scripted input at virtual times in microseconds. Keys are scan codes
    // (machine/controls/keys.h).
    void at(int64_t when, std::function<void()> action);
    void press(int64_t when, int key);
    void release(int64_t when, int key);
    void tap(int64_t when, int key); // pressed, and released 20 ms later
    void motion(int64_t when, int dx, int dy);
    void buttons(int64_t when, int buttons);
    // A look at the machine at virtual time `when`, as the libretro core takes one at the end
    // of each of its frames: the clock stops there, and a wait that spans it goes on afterwards
    // as if nothing had happened, unless the look gave the machine input (it returns true),
    // which ends the wait as input does.
    void watch(int64_t when, std::function<bool()> look);

    // What the backend keeps of the program's output. Tests read all of it; a run that only
    // plays (a benchmark, fuzzing, the soak) switches off what it does not read, and then costs
    // little more than the game's own work.
    struct Keep {
        bool tones = true;         // the tone log, which renderWav plays
        bool paletteWrites = true; // the palette log
        bool frames = true;        // `shown`, a copy of every shown picture
    };
    static constexpr Keep kKeepNothing{false, false, false};
    Keep keep;

    // What the program did.
    std::vector<Tone> tones;
    std::vector<PaletteWrite> paletteWrites;
    int presents = 0;
    bool graphics = false;
    std::vector<uint8_t> shown;                 // the last picture shown, 64000 indices
    std::function<void()> onPresent;            // called after each shown picture
    std::function<void(PortCommand)> onCommand; // a port command of a recording being played
    // Virtual time beyond which waiting throws; a new limit counts from the next pump or wait.
    int64_t timeLimit = 3600LL * 1000000;
    // The longest nap of a poll that found nothing (Backend::idleNap), read at install().
    int64_t nap = 1000;

    bool saveScreen(const std::string& path) const;
    // Renders the speaker timeline from 0 to `until` (or the last change) as 16-bit mono WAV,
    // sounding as `sound`; false when it cannot be written or the tone log is off.
    bool renderWav(const std::string& path, int rate = 44100, int64_t until = -1,
                   SpeakerSound sound = SpeakerSound::Square) const;

    int64_t now() override { return clock_.now; }
    VirtualClock* virtualClock() override;
    void waitUntil(int64_t until) override;
    void pump() override;
    void showGraphics(bool on) override { graphics = on; }
    void present(const uint8_t* pixels, const uint8_t (*palette)[3]) override;
    void speaker(int64_t at, unsigned hz) override {
        if (keep.tones)
            tones.push_back({at, hz});
    }
    void paletteWritten(int64_t at, int index, uint8_t r, uint8_t g, uint8_t b) override {
        if (keep.paletteWrites)
            paletteWrites.push_back({at, index, r, g, b});
    }
    int64_t soundLead() const override { return 0; }
    int64_t idleNap() const override { return nap; }
    void doCommand(PortCommand command) override {
        if (onCommand)
            onCommand(command);
    }
    // Throws ProgramExit, for the program runner (runner.h) to catch.
    [[noreturn]] void exitProgram(int status) override;

  private:
    // The clock may run on without a call up to the next scripted input and the time limit
    // (read again at every pump and wait).
    void updateQuiet();

    VirtualClock clock_;
    std::multimap<int64_t, std::function<void()>> script_;
    std::multimap<int64_t, std::function<bool()>> watches_;
};

} // namespace machine
