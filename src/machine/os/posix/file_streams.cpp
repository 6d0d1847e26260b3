// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/os/file_streams.h"

namespace machine::os {

FILE* openRegularToRead(const char* name) {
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

FILE* createNewToWrite(const char* name) {
    int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
    if (fd < 0)
        return nullptr;
    FILE* f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return f;
}

} // namespace machine::os
