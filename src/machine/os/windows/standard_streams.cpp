// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/standard_streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace machine::os {
namespace {

bool isOpen(FILE* stream) {
    int fd = _fileno(stream);
    if (fd < 0)
        return false;
    intptr_t handle = _get_osfhandle(fd);
    return handle != -1 && handle != -2 && handle != 0;
}

} // namespace

// A program started from Explorer, or a GUI program started from a console, has no standard
// streams at all: they are made to lead nowhere, so that a write to them fails no farewell.
bool openStandardStreams() {
    bool ok = true;
    if (!isOpen(stdin))
        ok = std::freopen("NUL", "rb", stdin) && ok;
    if (!isOpen(stdout))
        ok = std::freopen("NUL", "wb", stdout) && ok;
    if (!isOpen(stderr))
        ok = std::freopen("NUL", "wb", stderr) && ok;
    // What the program prints is its own text, with LF line ends as everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return ok;
}

void ignoreWriteSignals() {} // Windows has no such signals: a failed write fails

bool standardOutputWritten(int error) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    if (errno != 0)
        error = errno;
    if (error != 0)
        std::fprintf(stderr, "zarvok: cannot write to standard output: %s\n", std::strerror(error));
    else
        std::fprintf(stderr, "zarvok: cannot write to standard output\n");
    return false;
}

// A console: NUL is a character device too, so _isatty would say yes to it.
bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))), &mode) != 0;
}

} // namespace machine::os
