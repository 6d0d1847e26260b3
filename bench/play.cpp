// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "play.h"

#include <cstdio>
#include <cstdlib>

#include "bot.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "shell/entry.h"
#include "shell/globals.h"

Outcome playGame(machine::Headless& screen, uint32_t seed) {
    machine::install(&screen);
    Bot bot(screen, seed);
    // The farewell goes to standard output; the figures must not drown in it.
    machine::RunEnd end = machine::runToEnd(Main, machine::Console::Silenced);
    // The figures of a run that did not end as the bot's games end are no figures.
    if (end.timedOut || end.status != 0) {
        std::fprintf(stderr, "bench: the program did not quit by itself (status %d)\n", end.status);
        std::exit(1);
    }
    return {score * 10u, bot.boardSum(), frameSum(), screen.now(), bot.gameOverAt() - 2000000};
}
