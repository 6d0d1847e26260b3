// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The game logic's cost: whole programs on the headless backend (title, a game at EASY played
// by the bot to its end, farewell), as fast as the machine computes them. Virtual time moves
// only as the program waits, so what is measured is the work of the game itself. The backend
// keeps none of the program's output and the data files are served from memory. The label holds
// what each run ended with (score, board and final frame checksums), for bench/speed.sh to
// compare with an earlier build.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include "machine/headless/headless.h"
#include "memfiles.h"
#include "play.h"

namespace {

void WholeGame(benchmark::State& state) {
    if (chdir(ZARVOK_DATA_DIR) != 0 || !memfiles::serveDataFiles(ZARVOK_DATA_DIR)) {
        state.SkipWithError("no data files");
        return;
    }
    double virtualSeconds = 0, playedSeconds = 0, points = 0;
    Outcome last{};
    for (auto _ : state) {
        machine::Headless screen;
        screen.keep = machine::Headless::kKeepNothing;
        last = playGame(screen, static_cast<uint32_t>(state.range(0)));
        virtualSeconds += last.virtualMicros / 1e6;
        playedSeconds += last.playedMicros / 1e6;
        points += last.score;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["played_s"] = playedSeconds / state.iterations();
    state.counters["virtual_s"] = virtualSeconds / state.iterations();
    state.counters["score"] = points / state.iterations();
    if (memfiles::opens() == 0) {
        state.SkipWithError("the game read its data files without the calls served from memory");
        return;
    }
    char label[64];
    std::snprintf(label, sizeof label, "score %u board %08x frame %08x", last.score, last.board,
                  last.frame);
    state.SetLabel(label);
}

} // namespace

BENCHMARK(WholeGame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
