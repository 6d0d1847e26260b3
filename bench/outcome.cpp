// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Prints what whole programs played by the bot end with, one line per seed:
// "seed SEED score SCORE board BOARD frame FRAME". bench/speed.sh builds it against an earlier
// build of the game to check that a faster machine layer still plays the same games; it asks
// nothing of the headless backend that its first version lacked.
// usage: bench_outcome SEED...   (in the directory of the data files)
#include <cstdio>
#include <cstdlib>

#include "play.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const auto seed = static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10));
        machine::Headless screen;
        const Outcome o = playGame(screen, seed);
        std::printf("seed %u score %u board %08x frame %08x\n", seed, o.score, o.board, o.frame);
    }
    return 0;
}
