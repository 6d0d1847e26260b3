// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/verify/game.h"

#include <unistd.h>

namespace board::verify {

std::string defaultGameDirectory() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    // readlink writes no terminating null, so the string takes its length from the returned count.
    std::string program(path, static_cast<size_t>(n));
    size_t slash = program.rfind('/');
    // For /board the slash is at 0 and substr would give an empty name; /opt/game/board gives
    // /opt/game.
    return slash == 0 ? "/" : program.substr(0, slash);
}

} // namespace board::verify
