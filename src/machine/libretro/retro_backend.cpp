// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/retro_backend.h"

#include <algorithm>

#include "machine/dos.h"
#include "machine/machine.h"

namespace machine::libretro {

int64_t frameEnd(int64_t n, int rate) {
    return n * 1000000000 / rate;
}

int64_t frameEndAfter(int64_t t, int rate) {
    int64_t n = t * rate / 1000000000;
    while (frameEnd(n, rate) <= t)
        ++n;
    return frameEnd(n, rate);
}

void RetroBackend::runUntil(int64_t end, bool input) {
    clock_.quietUntil = end;
    input_ = input;
}

bool RetroBackend::pictureChanged() {
    bool changed = shown_ || vram.changed;
    shown_ = false;
    return changed;
}

void RetroBackend::pump() {
    // The core pumps every half millisecond while the program runs: a state whose run goes on
    // past its call is stopped long before the clock comes to its moment.
    if (lastCall_ && calls() > lastCall_)
        throw ProgramExit{kPastTheSave};
}

void RetroBackend::waitUntil(int64_t until) {
    while (until >= clock_.quietUntil) {
        clock_.now = clock_.quietUntil;
        if (!thread_.handBack() || input_) {
            input_ = false;
            return;
        }
    }
    clock_.now = std::max(clock_.now, until);
}

void RetroBackend::exitProgram(int status) {
    throw ProgramExit{ending(status)};
}

} // namespace machine::libretro
