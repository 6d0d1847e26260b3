// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The machine core: DOS, BIOS and hardware services on top of the current backend, with the
// pacing rules that make a 1990s program look, sound and feel right on a fast machine. This file
// powers it on and holds the C runtime's rand and exit; core.h names the files of the rest.
#include <cstdlib>
#include <cstring>
#include <new>

#include "machine/core/core.h"

namespace machine {

Core core;

void install(Backend* backend, const Settings& settings) {
    core.~Core();
    new (&core) Core();
    std::memset(&vram, 0, sizeof vram);
    core.backend = backend;
    core.clock = backend->virtualClock();
    core.soundLead = backend->soundLead();
    core.idleNap = backend->idleNap();
    core.quantumNaps = backend->quantumNaps();
    core.settings = settings;
}

Backend* backend() {
    return core.backend;
}

uint64_t calls() {
    return core.calls;
}

} // namespace machine

namespace dos {
using machine::core;

int rand() {
    core.seed = core.seed * 1103515245u + 12345u;
    return static_cast<int>((core.seed >> 16) & 0x7FFF);
}

void exit(int status) {
    machine::programEnds(status);
    core.backend->exitProgram(status);
    std::abort(); // not reached: a backend never returns from exitProgram
}

} // namespace dos
