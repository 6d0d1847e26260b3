// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the port's command line. The input is the arguments, separated by NUL bytes.
// Whatever they are, the parser returns run (-1), done (0) or refused (2); a run has a scale
// of 1 to 16, or 0 when none was given, the switches that were given, a playback speed of 0.1
// to 100, and never both a recording to make and one to play; a best run to play has a place of
// 1 to 10, and --best comes alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/command_line.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "options fuzz: %s\n", what);
        std::abort();
    }
}

FILE* sink = nullptr;

bool given(const std::vector<std::string>& args, const char* option) {
    for (const std::string& arg : args)
        if (arg == option)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sink = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"zarvok"};
    std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    machine::PortOptions options;
    int status =
        machine::parseOptions(static_cast<int>(args.size()), argv.data(), options, sink, sink);
    check(status == -1 || status == 0 || status == 2, "a status other than -1, 0 or 2");
    if (status == -1) {
        bool scaled = false;
        for (const std::string& arg : args)
            scaled = scaled || arg.rfind("--scale", 0) == 0;
        check(scaled ? options.scale >= 1 && options.scale <= 16 : options.scale == 0,
              "a scale out of its range");
        check(options.fullscreen == given(args, "--fullscreen"), "fullscreen without --fullscreen");
        check(options.mouse != given(args, "--no-mouse"), "the mouse without --no-mouse");
        check(options.speed >= 0.1 && options.speed <= 100, "a speed out of its range");
        check(options.record.empty() || options.play.empty(), "recording and playing at once");
        check(!options.headless || !options.play.empty() || options.playBest,
              "--headless without a recording");
        check(options.keepRuns != given(args, "--no-keep-runs"), "keeping off without its option");
        check(options.bestPlace >= 1 && options.bestPlace <= 10, "a place out of the table");
        check(!options.playBest || (options.play.empty() && options.record.empty()),
              "a best run played with another recording");
        check(!options.best || (!options.playBest && options.play.empty() &&
                                options.record.empty() && options.results.empty() &&
                                options.keepRuns && !options.fullscreen && options.scale == 0),
              "--best with other options");
    }
    return 0;
}
