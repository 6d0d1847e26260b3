// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "program_fixture.h"

#include "machine/headless/runner.h"

int ProgramTest::run(void (*program)()) {
    machine::RunEnd end = machine::runToEnd(program, machine::Console::Kept);
    if (end.timedOut)
        ADD_FAILURE() << "the program was still waiting for input at the time limit";
    out = end.printed;
    return end.status;
}

std::vector<int64_t> ProgramTest::writesTo(int index) const {
    std::vector<int64_t> times;
    for (const auto& w : screen.paletteWrites)
        if (w.index == index)
            times.push_back(w.at);
    return times;
}
