// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Runs a program to its end on the machine installed, whose backend ends it by throwing
// ProgramExit (the headless machine, the libretro core, a test's own): every program that does not
// end the process itself runs its entry routine here.
#include <functional>
#include <string>

#include "machine/program_exit.h"

namespace machine {

// What becomes of what the program prints on standard output (the farewell) while it runs.
enum class Console {
    Shown,    // it goes where standard output goes
    Silenced, // nowhere
    Kept,     // into RunEnd::printed, and nowhere else
};

struct RunEnd {
    int status = 0;        // the exit status; -1 when it timed out
    bool timedOut = false; // the headless machine's time limit came first (machine::TimeLimit)
    std::string printed;   // standard output, when kept
};

// Runs `entry` (the game's entry routine, or a test's program) until it ends: by returning,
// which ends it with dos::exit(0) as the program's main() would; by a dos::exit of its own (or
// of a playback that stopped); or at the headless machine's time limit. Any other exception
// (the core's thread stopped from outside) passes on, with standard output put back.
RunEnd runToEnd(const std::function<void()>& entry, Console console = Console::Shown);

} // namespace machine
