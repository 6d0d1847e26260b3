// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "play.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "bench_bot.h"
#include "machine/machine.h"
#include "shell/entry.h"
#include "shell/globals.h"

namespace {

#ifdef _WIN32
const char* const kNullDevice = "NUL";
#else
const char* const kNullDevice = "/dev/null";
#endif

// The farewell goes to standard output; the figures must not drown in it. bench/speed.sh builds
// this file against its baseline's machine layer too, which has no program runner
// (machine/headless/runner.h): so it runs and silences the program with what every version has.
class Quiet {
  public:
    Quiet() {
        std::fflush(stdout);
        saved_ = dup(1);
        int null = open(kNullDevice, O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~Quiet() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

  private:
    int saved_;
};

} // namespace

Outcome playGame(machine::Headless& screen, uint32_t seed) {
    machine::install(&screen);
    BenchBot bot(screen, seed);
    {
        Quiet quiet;
        Main();
    }
    return {score * 10u, bot.boardSum(), frameSum(), screen.now(), bot.gameOverAt() - 2000000};
}
