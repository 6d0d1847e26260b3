// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The runs folder the window keeps, after many games: whole programs on the headless backend,
// each a game at EASY played by the bot to its end, recorded and kept as the window program keeps
// its runs (a Recorder whose copy goes to runs::Keeper, the Watcher's games placed by it, and
// Keeper::finish replaying the run once it has ended), an hour apart on the calendar. Then the
// folder's size, the time each run's end took (its replay, the table, the removals), and the time
// the table takes to work out at a start, with the cache and without it. Prints "name value"
// lines.
// usage: bench_runs GAMES DATA   (in the data files' directory; the runs go to DATA/zarvok/runs,
//        where the game keeps them with XDG_DATA_HOME=DATA)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_bot.h"
#include "machine/headless/headless.h"
#include "machine/headless/replay.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/recording/opening.h"
#include "machine/recording/recorder.h"
#include "machine/results/watcher.h"
#include "machine/runs/keeper.h"
#include "program/game.h"

namespace {

namespace fs = std::filesystem;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_runs GAMES DATA\n");
        return 2;
    }
    int games = std::atoi(argv[1]);
    std::string folder = (fs::absolute(argv[2]) / "zarvok" / "runs").string();
    const machine::Game& game = program::zarvok();
    machine::runs::Replay replay = [&game](std::vector<uint8_t> bytes) {
        return machine::results::replayBytes(std::move(bytes), game);
    };
    const int64_t firstDay = 1798761600; // 2027-01-01 00:00 UTC
    std::vector<double> finishes;
    double played = 0;
    for (int i = 0; i < games; ++i) {
        machine::runs::Keeper keeper(machine::runs::Store(folder), replay, firstDay + i * 3600);
        if (!keeper.keeping())
            return 1;
        machine::Recorder recorder(
            machine::recording::newHeader(), [](const uint8_t*, size_t) { return true; },
            [&keeper](const uint8_t* data, size_t size) { keeper.write(data, size); });
        machine::Headless screen;
        screen.keep = machine::Headless::kKeepNothing;
        machine::install(&screen);
        BenchBot bot(screen, static_cast<uint32_t>(i + 1));
        machine::results::Watcher watcher(game.view);
        watcher.onGame = [&keeper, &played](const machine::results::Game& g) {
            keeper.placeOf(g);
            played += g.length() / 1e6;
        };
        machine::record(&recorder);
        machine::watch(&watcher);
        machine::runToEnd(game.entry, machine::Console::Silenced);
        auto start = std::chrono::steady_clock::now();
        keeper.finish(replay);
        finishes.push_back(msSince(start));
    }

    uint64_t bytes = 0, largest = 0, cache = 0;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        uint64_t size = entry.file_size();
        if (entry.path().extension() == ".zrec") {
            bytes += size;
            largest = std::max(largest, size);
            ++files;
        } else {
            cache += size;
        }
    }
    std::vector<std::string> warnings;
    machine::runs::Store store(folder);
    auto start = std::chrono::steady_clock::now();
    store.load(replay, warnings);
    double warm = msSince(start);
    fs::remove(fs::path(folder) / "results.cache");
    start = std::chrono::steady_clock::now();
    store.load(replay, warnings);
    double cold = msSince(start);

    std::printf("runs_games %d\nruns_played_s_mean %.1f\n", games, played / games);
    std::printf("runs_files %d\nruns_bytes %llu\nruns_largest_bytes %llu\nruns_cache_bytes %llu\n",
                files, static_cast<unsigned long long>(bytes),
                static_cast<unsigned long long>(largest), static_cast<unsigned long long>(cache));
    std::printf("runs_finish_ms_median %.1f\nruns_finish_ms_max %.1f\n", median(finishes),
                *std::max_element(finishes.begin(), finishes.end()));
    std::printf("runs_load_warm_ms %.1f\nruns_load_cold_ms %.1f\n", warm, cold);
    return warnings.empty() ? 0 : 1;
}
