// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace machine::os {

// Non-blocking flock locks: a writer holds an exclusive one, and a probe tests for it.
bool holdForWriting(int fd) {
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool heldByAnother(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Shared probes do not clash with each other; closing fd drops the lock.
    bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
    close(fd);
    return held;
}

} // namespace machine::os
