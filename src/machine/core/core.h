// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the files of the machine core share: its state, and the few steps every service takes,
// inline because the program makes hundreds of thousands of calls a game and most of them find
// nothing to do. Only the core's own files include this; the rest of the port sees machine.h,
// backend.h and dos.h.
//
// The core's files, by concern: core.cpp (power on, rand, exit), pacing.cpp (frames, waits,
// naps, the clock), video.cpp (the mode and the palette), keys.cpp (the key buffer and the
// shift byte), mouse.cpp (the mouse driver), speaker.cpp (the speaker's timeline) and tap.cpp
// (recording the machine's answers and playing them back).
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>

#include "machine/backend.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/recording/recorder.h"
#include "machine/recording/recording.h"
#include "machine/results/watcher.h"

namespace machine {

// How often input is gathered while the program computes without waiting.
constexpr int64_t kPumpMicros = 500;
// The longest nap of a poll of the clock that found nothing new.
constexpr int64_t kIdleMicros = 1000;

// The kinds of poll a loop makes: the key buffer (kbhit, getch) and the clock.
enum class Poll { Keys, Clock };

struct Core {
    Backend* backend = nullptr;
    Backend::VirtualClock* clock = nullptr; // the backend's, when its clock is virtual
    int64_t soundLead = 0, idleNap = 0;     // the backend's, asked when it was installed
    bool quantumNaps = true;                // the backend's too
    bool quantumSkipped = false;            // the last poll that found nothing did not nap
    Settings settings;

    uint8_t palette[256][3] = {};
    bool graphics = false;
    std::bitset<256> paletteWritten; // entries written since the last shown frame
    int64_t lastPresent = -kFrameMicros;
    int64_t lastPump = 0;

    // The keyboard and the mouse driver: the BIOS buffer, the modifiers held, the pointer and
    // its counters. The console hands out the 0 of a two-byte keystroke and keeps the scan code
    // for the next read, and the keystroke has then left the buffer.
    InputState input;

    int64_t audioTime = 0;
    long lastClock = -1;
    bool busy = false; // since its last poll the program waited, or took a key
    uint32_t seed = 1;

    Recorder* recorder = nullptr;
    Player* player = nullptr;
    results::Watcher* watcher = nullptr;
    uint64_t calls = 0;           // machine calls the program has made
    bool napped = false;          // in the current call a poll found nothing and napped
    bool cut = false;             // and input ended a nap early
    int64_t napLimit = INT64_MAX; // playback: no nap past the next recorded moment

    // A save state being loaded: where its recording ends, the run goes on live with these.
    Recorder* resumeRecorder = nullptr;
    InputState resumeInput;
};

extern Core core;

// ---- Pacing (pacing.cpp) ----

inline int64_t now() {
    return core.clock ? core.clock->now : core.backend->now();
}

// Lets the backend's time run on to `until`, or until input comes.
inline void backendWait(int64_t until) {
    if (core.clock && until < core.clock->quietUntil)
        core.clock->now = std::max(core.clock->now, until);
    else
        core.backend->waitUntil(until);
}

inline int64_t frameDue() {
    return core.lastPresent + kFrameMicros;
}

// Gathers input if it is due and shows a changed picture if a frame is due, at `t`; gives the
// time after.
int64_t pumpAndPresent(int64_t t);

// When a service next has work: input to gather, or a changed picture to show.
inline int64_t serviceDue() {
    int64_t pump = core.lastPump + kPumpMicros;
    return vram.changed ? std::min(pump, frameDue()) : pump;
}

// Every service starts here: gather input now and then, and show a changed picture when a
// frame is due. Gives the time it ended at. Most calls find nothing due and read the clock
// once: this part is inline.
inline int64_t service() {
    int64_t t = now();
    return t < serviceDue() ? t : pumpAndPresent(t);
}

// Waits from `t`, when a service ended, until `until`, showing frames that fall due on the way
// and letting input in.
inline void paceFrom(int64_t t, int64_t until) {
    // On a virtual clock, a wait that ends before a service or the backend has anything to do
    // is just a move of the clock (a sound() is one).
    if (core.clock && until < core.clock->quietUntil && until < serviceDue()) {
        core.clock->now = std::max(core.clock->now, until);
        return;
    }
    while (t < until) {
        backendWait(vram.changed ? std::min(until, frameDue()) : until);
        t = service();
    }
}

// The program waits: its next poll goes on at once.
inline void waitFrom(int64_t t, int64_t until) {
    core.busy = true;
    paceFrom(t, until);
}

// A poll found nothing new: nap, but not past the next tick or a frame that is due.
void idle(Poll poll);

// A poll that found nothing new naps only when it comes straight after another poll: a loop
// that already waits between its polls (delay) keeps its own pace, and a key just taken is
// handled without a pause.
inline void pollFoundNothing(Poll poll) {
    if (core.busy)
        core.busy = false;
    else
        idle(poll);
}

// A palette step must be seen: waits for the next frame and shows it.
void waitFrame();

// ---- The tap: recording and playback (tap.cpp) ----

// A call begins in playback: the port's commands recorded during it, done where they were, and
// the end of a run that was stopped from outside during this call.
void playCommands();

// Every call of the program starts here. Gives the time its service ended at.
inline int64_t enter(bool keyPoll = false) {
    ++core.calls;
    core.napped = core.cut = false;
    if (core.watcher)
        core.watcher->look(now(), keyPoll);
    if (core.recorder)
        core.recorder->tick(now());
    if (core.player)
        playCommands();
    return service();
}

// A recording keeps an answer with its time when a playback could not work that time out: a nap
// that input ended early, or one at whose end the answer came.
inline void recordAnswer(recording::Kind kind, int64_t a, int64_t b = 0, int64_t c = 0,
                         bool found = false) {
    if (!core.recorder)
        return;
    const int64_t value[3] = {a, b, c};
    core.recorder->answer(kind, value, core.calls, now(), core.cut || (core.napped && found));
}

// Playback: the answer the recording holds for this call, or the last one of its kind.
struct Reply {
    const int64_t* value;
    bool recorded; // the recording holds this call's answer, given at `at`
    int64_t at;

    // Whether the answer was there when the call began; a poll naps until it comes.
    bool arrived() const { return !recorded || at <= now(); }
};
Reply replay(recording::Kind kind);

// A recorded answer is not given before its time.
inline void settle(const Reply& reply) {
    if (reply.recorded)
        paceFrom(service(), reply.at);
}

// Playback of a call that never waits: its answer, at its time.
const int64_t* replayed(recording::Kind kind);

// The answer to a call that never waits (the shift byte, the mouse driver): in a playback the
// recorded one, at its time; live, what `live()` gives, which a recording keeps. `live` is not
// called in a playback, so what it changes (a reset, counters read empty) stays as it was.
using Answer = std::array<int64_t, 3>;
template <typename Live> inline Answer answer(recording::Kind kind, Live live) {
    if (core.player) {
        const int64_t* value = replayed(kind);
        return {value[0], value[1], value[2]};
    }
    Answer given = live();
    recordAnswer(kind, given[0], given[1], given[2]);
    return given;
}

// The program ends by itself: a recording ends here; a playback must end here too.
void programEnds(int status);

} // namespace machine
