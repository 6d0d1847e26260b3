// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The runtime's file streams for the data files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos.h"

namespace dos {

FILE* fopenRead(const char* name) {
    // Not waiting for a FIFO's writer, and no device becomes the controlling terminal.
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat st;
    FILE* f = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

FILE* fopenNew(const char* name) {
    int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return f;
}

} // namespace dos
