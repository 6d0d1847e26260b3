// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/working_directory.h"

#include <unistd.h>

namespace machine::os {

std::string workingDirectory() {
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

} // namespace machine::os
