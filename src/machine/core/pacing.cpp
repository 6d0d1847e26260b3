// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Pacing: when a changed picture is shown, how a wait lets frames and input through, how long a
// poll that found nothing naps, and the BIOS clock the program reads. The steps every service
// takes are inline, in core.h.
#include "machine/core/core.h"

namespace machine {

namespace {

void present(int64_t at) {
    if (core.graphics)
        core.backend->present(vram.bytes, core.palette);
    vram.changed = false;
    core.paletteWritten.reset();
    core.lastPresent = at;
}

void waitUntil(int64_t until) {
    waitFrom(service(), until);
}

} // namespace

int64_t pumpAndPresent(int64_t t) {
    if (t - core.lastPump >= kPumpMicros) {
        core.lastPump = t;
        core.backend->pump();
    }
    if (vram.changed && t >= frameDue())
        present(t);
    return now();
}

// A poll of the keys naps as long as the backend lets it, input ending the nap: a loop polls the
// keys once a pass, so a pass then lasts up to a tick and every clock read in it still sees each
// tick. A poll of the clock naps no more than a quantum: a pass may read the clock twice, and a
// long nap in the second read would carry the pass past a tick that the first read has yet to
// see. Where a wait costs more than a quantum of polling (a browser's), a clock poll naps only
// every other time: the game's loop, which reads the clock twice a pass and then polls the keys,
// then waits once a tick; a loop that polls the clock alone still naps between two of its polls.
void idle(Poll poll) {
    core.busy = false;
    int64_t nap = core.idleNap;
    if (nap <= 0) { // napping is off: the loop spins as it did on the original machine
        core.napped = true;
        service();
        return;
    }
    if (poll == Poll::Clock) {
        if (!core.quantumNaps && !core.quantumSkipped) {
            core.quantumSkipped = true;
            service();
            return;
        }
        nap = std::min(nap, kIdleMicros);
    }
    core.quantumSkipped = false;
    core.napped = true;
    int64_t t = now();
    int64_t until = std::min({t + nap, tickStart(ticksAt(t) + 1), core.napLimit});
    if (vram.changed)
        until = std::min(until, std::max(t, frameDue()));
    backendWait(until);
    if (now() < until)
        core.cut = true;
    core.lastPump = now();
    service();
}

// An entry written twice within one frame waits for the frame.
void waitFrame() {
    waitUntil(frameDue());
    present(now());
}

void presentIfChanged() {
    if (vram.changed)
        present(now());
}

long ticksAt(int64_t micros) {
    return static_cast<long>(micros * 1193182 / 65536000000LL);
}

int64_t tickStart(long tick) {
    return (static_cast<int64_t>(tick) * 65536000000LL + 1193181) / 1193182;
}

} // namespace machine

namespace dos {
using machine::core;
using machine::recording::Kind;

long clock() {
    int64_t t = machine::enter();
    long tick;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::Clock);
        if (reply.value[0] == core.lastClock || !reply.arrived())
            machine::pollFoundNothing(machine::Poll::Clock);
        machine::settle(reply);
        tick = static_cast<long>(reply.value[0]);
    } else {
        tick = machine::ticksAt(t);
        if (tick == core.lastClock) {
            machine::pollFoundNothing(machine::Poll::Clock);
            tick = machine::ticksAt(machine::now());
        }
        machine::recordAnswer(Kind::Clock, tick, 0, 0, tick != core.lastClock);
    }
    core.lastClock = tick;
    return tick;
}

void delay(unsigned ms) {
    int64_t t = machine::enter();
    machine::waitFrom(t, t + int64_t{ms} * 1000);
}

} // namespace dos
