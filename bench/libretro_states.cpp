// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The libretro core's save states against the length of the run: a run played all along (a
// game started every 20 s, turned this way and that every tenth of a second) and a run left in
// the menu, saved after 1, 10 and 60 minutes; the time retro_serialize and retro_unserialize
// take (the best of three), and the state's own bytes; and the played run again kept in a save
// folder, as the core keeps the player's runs by default (a load then places the run it ends
// among the runs kept, by its replay). The core is loaded as a frontend loads it
// (tests/libretro's test frontend).
//   bench_libretro_states CORE [--smoke]   (--smoke: one minute of each, no figures claimed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "test_frontend.h"

namespace {

// The best of three; `before` each, untimed.
double millisecondsOf(
    const std::function<void()>& work, const std::function<void()>& before = [] {}) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        before();
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The player's input in frame n (60 a second): past the title, then PLAY every 20 s (in a game
// the key does nothing), a Shift key held or not, chosen every sixth of a second.
FrameEvents played(int64_t n, uint32_t& seed) {
    FrameEvents e;
    auto tap = [&](int64_t at, unsigned code, uint32_t character) {
        if (n == at)
            e.keys.push_back({true, code, character});
        if (n == at + 2)
            e.keys.push_back({false, code, 0});
    };
    tap(30, RETROK_SPACE, ' ');
    if (n >= 90)
        tap(90 + (n - 90) / 1200 * 1200, RETROK_p, 'p');
    if (n % 10 == 0 && n > 120) {
        seed = seed * 1664525u + 1013904223u;
        unsigned choice = (seed >> 16) % 3;
        for (unsigned code : {RETROK_LSHIFT, RETROK_RSHIFT})
            e.keys.push_back({false, code, 0});
        if (choice < 2)
            e.keys.push_back({true, choice ? RETROK_RSHIFT : RETROK_LSHIFT, 0});
    }
    return e;
}

FrameEvents idle(int64_t n) {
    FrameEvents e;
    if (n == 30)
        e.keys.push_back({true, RETROK_SPACE, ' '});
    if (n == 32)
        e.keys.push_back({false, RETROK_SPACE, 0});
    return e;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_libretro_states CORE [--smoke]\n");
        return 2;
    }
    bool smoke = argc > 2 && std::strcmp(argv[2], "--smoke") == 0;
    std::string problem;
    if (!loadCore(argv[1], frontend.core, problem)) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    frontend.keepSound = false;
    std::vector<int> minutes = smoke ? std::vector<int>{1} : std::vector<int>{1, 10, 60};
    namespace fs = std::filesystem;
    const fs::path saves =
        fs::temp_directory_path() / ("zarvok-bench-states-" + std::to_string(getpid()));
    enum class Kind { Played, Idle, PlayedKept };
    for (Kind k : {Kind::Played, Kind::Idle, Kind::PlayedKept}) {
        bool play = k != Kind::Idle, keep = k == Kind::PlayedKept;
        fs::remove_all(saves);
        fs::create_directories(saves);
        frontend.recordRuns = keep ? "enabled" : "disabled";
        frontend.saveDirectory = saves.string();
        frontend.connect();
        frontend.core.init();
        frontend.core.load_game(nullptr);
        uint32_t seed = 1;
        int64_t n = 0;
        for (int m : minutes) {
            for (; n < int64_t{m} * 3600; ++n)
                frontend.frame(play ? played(n + 1, seed) : idle(n + 1));
            std::vector<uint8_t> state(frontend.core.serialize_size());
            bool saved = true;
            double save = millisecondsOf(
                [&] { saved &= frontend.core.serialize(state.data(), state.size()); });
            // Each load after a second of play, a frame longer each time and with a key (Down)
            // typed a frame later: the run a load ends is never the same file twice, which the
            // runs kept would know from their cache (the game may be deaf to its keys for a
            // second, or not call the machine at all).
            bool loaded = true;
            uint32_t again = seed;
            int64_t typed = n;
            double load = millisecondsOf(
                [&] { loaded &= frontend.core.unserialize(state.data(), state.size()); },
                [&] {
                    for (int64_t f = n; f < typed + 60; ++f) {
                        FrameEvents e = play ? played(f + 1, again) : idle(f + 1);
                        if (f == typed || f == typed + 2)
                            e.keys.push_back({f == typed, RETROK_DOWN, 0});
                        frontend.frame(e);
                    }
                    ++typed;
                });
            if (!saved || !loaded) {
                std::fprintf(stderr, "the state of %d minutes was not %s\n", m,
                             saved ? "loaded" : "saved");
                return 1;
            }
            size_t bytes = state.size();
            while (bytes > 0 && state[bytes - 1] == 0)
                --bytes;
            const char* kind = keep ? "played_kept" : play ? "played" : "idle";
            if (smoke)
                continue;
            std::printf("state_%s_%dmin_save_ms %.1f\n", kind, m, save);
            std::printf("state_%s_%dmin_load_ms %.1f\n", kind, m, load);
            std::printf("state_%s_%dmin_bytes %zu\n", kind, m, bytes);
            std::fflush(stdout);
        }
        frontend.core.unload_game();
        frontend.core.deinit();
    }
    fs::remove_all(saves);
    if (smoke)
        std::printf("smoke run: states of a minute saved and loaded; no figures\n");
    return 0;
}
