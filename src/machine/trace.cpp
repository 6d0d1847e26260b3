// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/trace.h"

#include "machine/os/files.h"

#include <cstdio>
#include <ctime>

namespace machine::trace {
namespace {
FILE* file = nullptr;
}

void open(const char* path) {
    if (!file)
        file = os::openStream(path, "wb");
}

void event(const char* name) {
    if (!file)
        return;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Read while the program runs: each line goes out whole and at once.
    std::fprintf(file, "%s %lld\n", name,
                 static_cast<long long>(ts.tv_sec) * 1000000000 + ts.tv_nsec);
    std::fflush(file);
}

} // namespace machine::trace
