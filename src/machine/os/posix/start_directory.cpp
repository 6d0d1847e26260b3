// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/start_directory.h"

#include <cstdlib>

namespace machine::os {

void settleInDataDirectory() {} // the launcher has

std::string fromStartDirectory(const std::string& path) {
    const char* start = std::getenv("ZARVOK_START_DIR");
    if (path.empty() || path[0] == '/' || !start || !*start)
        return path;
    return std::string(start) + "/" + path;
}

bool installed() {
    const char* installed = std::getenv("ZARVOK_INSTALLED");
    return installed && *installed;
}

} // namespace machine::os
