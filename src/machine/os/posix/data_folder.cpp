// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/data_folder.h"

#include <cstdlib>

namespace machine::os {

std::string dataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') // a relative one is to be ignored
        return std::string(data) + "/zarvok";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/zarvok";
    return "";
}

} // namespace machine::os
