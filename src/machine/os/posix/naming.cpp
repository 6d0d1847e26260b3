// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/naming.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "machine/os/files.h"

namespace machine::os {

std::string uniqueMark() {
    static std::atomic<unsigned> serial{0};
    return std::to_string(getpid()) + "-" + std::to_string(serial++);
}

int createHidden(const std::string& path, unsigned permissions) {
    return createNew(path, permissions);
}

bool nameReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool nameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system (or C library) that cannot rename so: a second name, which link() never
    // takes from another file, then the hidden one goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

} // namespace machine::os
