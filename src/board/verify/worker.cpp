// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/verify/worker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "board/verify/frames.h"
#include "board/verify/game.h"
#include "machine/headless/replay.h"
#include "program/game.h"

namespace board::verify {
namespace {

// The game says goodbye on standard output at its end, which is where the answers go: they get
// a descriptor of their own, and standard output goes nowhere. Returns the answers' descriptor.
int quietGame() {
    std::fflush(stdout);
    int answers = dup(1);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (answers < 0 || null < 0 || dup2(null, 1) < 0)
        return -1;
    close(null);
    return answers;
}

// An AddressSanitizer build reserves terabytes of address space for its own bookkeeping: a
// limit on it would stop the worker before it began.
bool sanitizerReservesMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

int runWorker(const WorkerOptions& options) {
    int answers = quietGame();
    if (answers < 0) {
        std::fprintf(stderr, "zarvok-board worker: cannot set up its output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    if (options.memoryLimit > 0 && !sanitizerReservesMemory()) {
        rlimit limit{options.memoryLimit, options.memoryLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            std::fprintf(stderr, "zarvok-board worker: cannot limit its memory: %s\n",
                         std::strerror(errno));
            return 1;
        }
    }
    if (chdir(options.gameDirectory.c_str()) != 0) {
        std::fprintf(stderr, "zarvok-board worker: cannot go to the game's directory %s: %s\n",
                     options.gameDirectory.c_str(), std::strerror(errno));
        return 1;
    }
    for (;;) {
        std::string upload;
        FrameResult r = readFrame(0, upload, options.longestUpload, -1);
        if (r == FrameResult::Closed)
            return 0; // the server is done with it
        if (r != FrameResult::Done)
            return 1;
        machine::results::Report report = machine::results::replayBytes(
            std::vector<uint8_t>(upload.begin(), upload.end()), program::zarvok());
        if (writeFrame(answers, encodeReport(report), -1) != FrameResult::Done)
            return 0;
    }
}

} // namespace board::verify
