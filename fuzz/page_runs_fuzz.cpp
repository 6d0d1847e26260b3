// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: what the page's storage may hold, as its runs worker looks it over
// (machine/web/runs/look.h): the input cut at each line "====" into the cache's text, then runs,
// each a name and then its bytes, replayed on the headless machine as the worker replays them.
// Whatever came, the look ends without a sanitizer report, and a second look over the same runs
// with the cache the first one left replays nothing, finds the same (but the warnings, said once)
// and leaves the cache as it was: what the page caches it reads back whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/headless/replay.h"
#include "machine/web/runs/look.h"
#include "program/game.h"
#include "workdir.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "page runs fuzz: %s\n", what);
        std::abort();
    }
}

struct Found {
    std::string json, cache;
    bool changed;
    int replays;
};

Found look(const std::string& cache, const std::vector<std::string>& parts) {
    int replays = 0;
    machine::web::RunsLook l(cache, [&replays](std::vector<uint8_t> bytes) {
        ++replays;
        return machine::results::replayBytes(std::move(bytes), program::zarvok());
    });
    for (size_t i = 1; i + 1 < parts.size(); i += 2)
        l.add(parts[i], std::vector<uint8_t>(parts[i + 1].begin(), parts[i + 1].end()));
    return {l.json(), l.cacheText(), l.cacheChanged(), replays};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size), cut = "\n====\n";
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        size_t next = input.find(cut, at);
        parts.push_back(
            input.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            break;
        at = next + cut.size();
    }
    Found first = look(parts[0], parts);
    Found again = look(first.cache, parts);
    check(again.replays == 0, "a run replayed again, with the cache its first look left");
    // The warnings of a run left out are said once, by the look that replayed it.
    const std::string warnings = ", \"warnings\": ";
    size_t said = first.json.rfind(warnings);
    check(said != std::string::npos && again.json == first.json.substr(0, said) + warnings + "[]}",
          "a second look found something else");
    check(!again.changed && again.cache == first.cache, "the cache changed without a change");
    return 0;
}
