// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/recording.h"

#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/machine.h"
#include "machine/recording/opening.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/results/watcher.h"
#include "machine/web/page.h"
#include "machine/web/web_backend.h"

namespace machine::web {
namespace {

MemorySink recorded;       // the recording's bytes so far
std::vector<uint8_t> copy; // the last copy the page asked for
std::unique_ptr<Recorder> recorder;
std::unique_ptr<Player> player;
std::unique_ptr<results::Watcher> watcher;

// A game of the run is over: the page keeps the run as it is now, a whole recording that ends
// here, among its runs (web/best.js), taking a copy of it.
void gameOver(const results::Game&) {
    int64_t at = backend()->now();
    std::vector<uint8_t> run = recorded.snapshot(*recorder, calls(), at);
    zarvok_page_game_over(run.data(), static_cast<int>(run.size()),
                          static_cast<int>(watcher->games().size() - 1),
                          static_cast<double>(at) / 1000.0);
}

} // namespace

int recordOrPlay(int argc, char** argv, WebBackend& backend, const GameView& view) {
    if (argc == 3 && std::strcmp(argv[1], "--play") == 0) {
        recording::Recording recording;
        recording::Problem problem;
        if (!recording::openFile(argv[2], recording, problem)) {
            std::fprintf(stderr, "zarvok: %s\n",
                         recording::refusal("the recording", problem).c_str());
            return 2;
        }
        player = std::make_unique<Player>(std::move(recording));
        backend.setPlayback(true);
        play(player.get());
        return -1;
    }
    recorder =
        std::make_unique<Recorder>(recording::newHeader(), [](const uint8_t* data, size_t size) {
            recorded.write(data, size);
            return true;
        });
    record(recorder.get());
    watcher = std::make_unique<results::Watcher>(view);
    watcher->onGame = gameOver;
    watch(watcher.get());
    return -1;
}

} // namespace machine::web

extern "C" {

// Makes a copy of the recording up to now, as a file: while the run goes on, one that ends here.
// Returns its bytes (zarvok_recording_size() of them), or null in a playback, which records
// nothing.
EMSCRIPTEN_KEEPALIVE const uint8_t* zarvok_recording_copy() {
    using namespace machine::web;
    copy.clear();
    if (!recorder)
        return nullptr;
    copy = recorded.snapshot(*recorder, machine::calls(), machine::backend()->now());
    return copy.data();
}

EMSCRIPTEN_KEEPALIVE int zarvok_recording_size() {
    return static_cast<int>(machine::web::copy.size());
}

} // extern "C"
