// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core's test frontend: loads the core named on the command line and runs the checks named
// after it (all of them when none is), each as a frontend would drive the core.
//   zarvok_libretro_frontend CORE [CHECK...] [--scratch DIRECTORY] [--native ZARVOK]
// Checks: headless, states, hour, calls, bad-states, keyboard-thread, recordings, data-files,
// retroarch-environment, retroarch-keys, best; and, not among those run when none is named,
// checksums (of a fixed session, to compare builds with). ZARVOK is the native program, whose
// `--results` the check of the best runs compares.
// The headless machine's pictures, to compare a frontend's screenshots with:
//   zarvok_libretro_frontend --picture FRAME[:KEY_FRAME]   at the end of a frame
//   zarvok_libretro_frontend --state-picture FILE          at the moment of a save state
#include "checks.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

void expect(bool condition, const std::string& what) {
    if (!condition)
        throw Failure{what};
}

void startCore() {
    frontend.connect();
    frontend.core.init();
    expect(frontend.core.load_game(nullptr), "the core loads with no content");
}

void stopCore() {
    frontend.core.unload_game();
    frontend.core.deinit();
}

std::vector<uint32_t> runFrames(const Session& session, int from, int to) {
    std::vector<uint32_t> crcs;
    for (int n = from; n < to; ++n) {
        frontend.frame(session.at(n));
        crcs.push_back(frontend.pictureCrc());
    }
    return crcs;
}

std::vector<uint8_t> saveState() {
    std::vector<uint8_t> state(frontend.core.serialize_size());
    if (!frontend.core.serialize(state.data(), state.size()))
        state.clear();
    return state;
}

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::strcmp(argv[1], "--picture") == 0) {
            int frame = 0, key = 0;
            std::sscanf(argv[2], "%d:%d", &frame, &key);
            printPictureAtFrame(frame, key);
            return 0;
        }
        if (argc == 3 && std::strcmp(argv[1], "--state-picture") == 0) {
            printPictureOfState(argv[2]);
            return 0;
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "FAIL: %s\n", f.what.c_str());
        return 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: zarvok_libretro_frontend CORE [CHECK...] [--scratch DIR] "
                             "[--native ZARVOK]\n");
        return 2;
    }
    std::string problem;
    if (!loadCore(argv[1], frontend.core, problem)) {
        std::fprintf(stderr, "FAIL: cannot load the core %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    std::string scratch = ".", native;
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scratch") == 0 && i + 1 < argc)
            scratch = argv[++i];
        else if (std::strcmp(argv[i], "--native") == 0 && i + 1 < argc)
            native = argv[++i];
        else
            names.push_back(argv[i]);
    }
    const std::map<std::string, std::function<void()>> checks = {
        {"headless", checkSameAsHeadless},
        {"states", checkStates},
        {"hour", checkHour},
        {"calls", checkBadCalls},
        {"bad-states", checkBadStates},
        {"keyboard-thread", checkKeyboardThread},
        {"recordings", [&] { checkRecordings(scratch); }},
        {"data-files", [&] { checkBuiltInDataFiles(scratch); }},
        {"retroarch-environment", checkRetroArchEnvironment},
        {"retroarch-keys", checkRetroArchKeys},
        {"best", [&] { checkBest(scratch, native); }},
        {"checksums", printChecksums},
    };
    if (names.empty())
        for (const auto& check : checks)
            if (check.first != "checksums" && check.first != "hour")
                names.push_back(check.first);
    int failed = 0;
    CoreCalls core = frontend.core;
    for (const std::string& name : names) {
        auto check = checks.find(name);
        if (check == checks.end()) {
            std::fprintf(stderr, "FAIL: no check %s\n", name.c_str());
            return 2;
        }
        frontend = TestFrontend();
        frontend.core = core;
        try {
            check->second();
            std::printf("ok: %s\n", name.c_str());
        } catch (const Failure& f) {
            std::printf("FAIL: %s: %s\n", name.c_str(), f.what.c_str());
            ++failed;
        }
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
