// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's runs worker, a program of its own: the headless machine and the game, which replay
// the runs the page keeps for what they prove while the page's own machine plays the live game
// (there is one machine to a program). Its script (worker.js) keeps the runs in IndexedDB and
// calls in here; each text handed back stays valid until the next call.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/headless/replay.h"
#include "machine/results/report.h"
#include "machine/runs/store.h"
#include "machine/web/runs/look.h"
#include "program/game.h"

namespace {

std::string answer;
std::unique_ptr<machine::web::RunsLook> look;

machine::results::Report replay(std::vector<uint8_t> bytes) {
    return machine::results::replayBytes(std::move(bytes), program::zarvok());
}

std::vector<uint8_t> bytesAt(const uint8_t* bytes, int size) {
    return size > 0 ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

} // namespace

extern "C" {

// What the recording's bytes prove, as `zarvok --results FILE --json` prints it.
EMSCRIPTEN_KEEPALIVE const char* zarvok_runs_results(const uint8_t* bytes, int size) {
    answer = machine::results::reportJson(replay(bytesAt(bytes, size)));
    return answer.c_str();
}

// The name of the run numbered `n` of those begun in the second `began` (since 1970, UTC), as
// the runs folder names it; "" past the last number a second has.
EMSCRIPTEN_KEEPALIVE const char* zarvok_runs_name(double began, int n) {
    answer = n >= 0 && n < machine::runs::kRunsPerSecond
                 ? machine::runs::runFileName(static_cast<int64_t>(began), n)
                 : "";
    return answer.c_str();
}

// A look over the runs kept (web/runs/look.h): begun with the text of the cache kept after the
// last one, then each run, then what it found and the cache to keep ("" when it is unchanged).
EMSCRIPTEN_KEEPALIVE void zarvok_runs_look(const char* cache) {
    look = std::make_unique<machine::web::RunsLook>(cache, replay);
}

EMSCRIPTEN_KEEPALIVE void zarvok_runs_add(const char* name, const uint8_t* bytes, int size) {
    if (look)
        look->add(name, bytesAt(bytes, size));
}

EMSCRIPTEN_KEEPALIVE const char* zarvok_runs_found() {
    answer = look ? look->json() : "";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zarvok_runs_cache() {
    answer = look && look->cacheChanged() ? look->cacheText() : "";
    return answer.c_str();
}

} // extern "C"
