// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The soak: whole games of the real program, from its entry routine, on the headless backend,
// played by a seeded random bot (soak_bot.h) at every difficulty in turn, with the board watch
// checking the invariants after every falling step and fade. Meant for the sanitizer build.
//
// usage: zarvok_soak [games [seed]]   (1000 games, seed 1 unless given)
// Runs in a private temporary directory holding copies of the data files, which the game reads
// from memory (tests/memfiles). Prints the figures; exits 1 when anything was found.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "memfiles.h"
#include "shell/entry.h"
#include "soak_bot.h"
#include "watch/board_watch.h"

namespace {

constexpr int kGamesPerRun = 8; // two at each difficulty, then the program quits
constexpr int64_t kRunLimit = 48LL * 3600 * 1000000;
const char kFarewell[] = "\n\nZarvok - \n"
                         " Where walls are only as strong as the hands that built them.\n";
const char* const kDataFiles[] = {"Data1.dat", "epic2.sbm", "epic4.sbm"};

long findings = 0;

void count(const std::string& finding) {
    if (++findings <= 20)
        std::fprintf(stderr, "finding: %s\n", finding.c_str());
}

// Plays one program run; returns the virtual time it lasted.
int64_t playRun(uint32_t seed, int firstGame, int games) {
    static machine::Headless screen;
    screen = machine::Headless();
    screen.keep = machine::Headless::kKeepNothing;
    screen.timeLimit = kRunLimit;
    machine::install(&screen);
    watch::restart();
    SoakBot bot(screen, seed, firstGame, games);
    bot.start();

    // The program's farewell is kept, to be checked.
    machine::RunEnd end = machine::runToEnd(Main, machine::Console::Kept);

    std::string where = "run with seed " + std::to_string(seed) + ": ";
    if (end.timedOut)
        count(where + "the program had not quit after 48 hours");
    else if (end.status != 0)
        count(where + "exit status " + std::to_string(end.status));
    if (!end.timedOut && end.printed != kFarewell)
        count(where + "the console showed \"" + end.printed + "\"");
    if (bot.menuFault)
        count(where + "a game started at another level than the menu showed");
    return screen.now();
}

std::string enterWorkDir() {
    char pattern[] = "/tmp/zarvok-soak-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) {
        std::perror("zarvok_soak: work directory");
        std::exit(2);
    }
    for (const char* name : kDataFiles) {
        std::ifstream src(std::string(ZARVOK_DATA_DIR) + "/" + name, std::ios::binary);
        std::ofstream dst(name, std::ios::binary);
        if (!(dst << src.rdbuf())) {
            std::fprintf(stderr, "zarvok_soak: cannot copy %s from %s\n", name, ZARVOK_DATA_DIR);
            std::exit(2);
        }
    }
    return pattern;
}

void leaveWorkDir(const std::string& dir) {
    for (const char* name : kDataFiles)
        std::remove(name);
    rmdir(dir.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const long games = argc > 1 ? std::atol(argv[1]) : 1000;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 1;
    if (games < 1) {
        std::fprintf(stderr, "usage: zarvok_soak [games [seed]]\n");
        return 2;
    }
    if (!memfiles::serveDataFiles(ZARVOK_DATA_DIR)) {
        std::fprintf(stderr, "zarvok_soak: cannot read the data files in %s\n", ZARVOK_DATA_DIR);
        return 2;
    }
    const std::string dir = enterWorkDir();
    watch::report = count;

    const auto start = std::chrono::steady_clock::now();
    int64_t played = 0;
    long runs = 0;
    for (long first = 0; first < games; first += kGamesPerRun, ++runs)
        played += playRun(seed * 100003u + static_cast<uint32_t>(runs), static_cast<int>(first),
                          static_cast<int>(std::min<long>(kGamesPerRun, games - first)));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    leaveWorkDir(dir);

    const watch::Counts& c = watch::counts;
    if (memfiles::opens() == 0)
        count("the game read its data files without the calls served from memory");
    if (c.games != games)
        count("played " + std::to_string(c.games) + " games of " + std::to_string(games));
    std::printf("soak: %ld games in %ld program runs (seed %u), %ld lost, %ld ended with "
                "Ctrl+End\n",
                c.games, runs, seed, c.lost, c.games - c.lost);
    std::printf("soak: %ld falling steps, %ld segments landed, %ld rings cleared, highest level "
                "%d, highest score %u (shown as %u0)\n",
                c.steps, c.landings, c.rings, c.highestLevel, c.highestScore, c.highestScore);
    std::printf("soak: %ld outer-ring dots drawn and %ld erased in the lower dial, %ld dial "
                "pixels found wrong\n",
                c.dialDraws, c.dialErases, c.dialFaults);
    std::printf("soak: %.1f hours of play in %.1f s of wall time, %ld findings\n", played / 3.6e9,
                wall, findings);
    return findings == 0 ? 0 : 1;
}
