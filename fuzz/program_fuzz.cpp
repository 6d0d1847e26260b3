// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the whole program, from its entry routine, on the headless backend, played by
// the input read as a script of keys, modifier holds and mouse input (program_script.h). The
// board watch checks the game's invariants after every falling step and every fade; a broken
// one, a sanitizer report, an exit status other than 0 or a program that will not quit is a
// finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "memfiles.h"
#include "program_script.h"
#include "shell/entry.h"
#include "watch/board_watch.h"
#include "workdir.h"

namespace {

// Virtual time the program has to quit after the script ends (a lost game's tally takes about
// 25 s at most).
constexpr int64_t kQuitWithin = 300LL * 1000000;

// The machine naps as the window's does: a poll of the keys that finds nothing sleeps until the
// next tick, a due frame or input. The program then makes a pass or two a tick, as it does for a
// player, where the headless default (a 1 ms nap) makes about fifty.
struct NappingHeadless : machine::Headless {
    int64_t idleNap() const override { return 1000000; }
};

void finding(const char* what) {
    std::fprintf(stderr, "program fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(true);
    if (!memfiles::serveDataFiles(ZARVOK_DATA_DIR))
        finding("cannot read the data files");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NappingHeadless screen;
    screen = NappingHeadless();
    screen.keep = machine::Headless::kKeepNothing;
    machine::install(&screen);
    watch::restart();
    int64_t end = fuzz::scheduleScript(screen, data, size);
    fuzz::scheduleQuit(screen, end);
    screen.timeLimit = end + kQuitWithin;
    // The farewell of every run is of no interest here.
    machine::RunEnd run = machine::runToEnd(Main, machine::Console::Silenced);
    if (run.timedOut)
        finding("the program did not quit");
    if (run.status != 0)
        finding("the program ended with a status other than 0");
    if (memfiles::opens() == 0)
        finding("the game read its data files without the calls served from memory");
    // What the run still holds (the rest of its script, the key buffer) is let go now: libFuzzer
    // runs an input a second time, looking for a leak, when it ends holding more than it began
    // with.
    screen = NappingHeadless();
    machine::install(&screen);
    return 0;
}
