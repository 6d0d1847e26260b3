// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// In binary mode: Windows' C library would otherwise change the bytes of a line end.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "machine/os/file_streams.h"
#include "machine/os/windows/text.h"

namespace machine::os {

FILE* openRegularToRead(const char* name) {
    int fd = _wopen(machine::os::wide(name).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return nullptr;
    struct _stat64 st;
    FILE* f = nullptr;
    if (_fstat64(fd, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG)
        f = _fdopen(fd, "rb");
    if (!f)
        _close(fd);
    return f;
}

FILE* createNewToWrite(const char* name) {
    int fd =
        _wopen(machine::os::wide(name).c_str(),
               _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    FILE* f = _fdopen(fd, "wb");
    if (!f)
        _close(fd);
    return f;
}

} // namespace machine::os
