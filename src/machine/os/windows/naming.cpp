// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/naming.h"

#include <windows.h>

#include <cerrno>

#include "machine/os/files.h"
#include "machine/os/windows/text.h"

namespace machine::os {

int createHidden(const std::string& directory, std::string& path) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = directory + "\\.zarvok-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(serial++) + ".tmp";
        int fd = createNew(path, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool nameWithoutReplacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING a move never takes the name of another file.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), 0))
        return true;
    errno = errnoOfLastError();
    return false;
}

} // namespace machine::os
