// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace machine::os {

bool openStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is taken, and every lower one is open by now: it is `fd`.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd) {
            if (opened >= 0)
                close(opened);
            return false;
        }
    }
    return true;
}

void ignoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool standardOutputWritten(int error) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    if (errno != 0) // this flush failed: its reason is the latest
        error = errno;
    if (error != 0)
        std::fprintf(stderr, "zarvok: cannot write to standard output: %s\n", std::strerror(error));
    else
        std::fprintf(stderr, "zarvok: cannot write to standard output\n");
    return false;
}

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO);
}

} // namespace machine::os
