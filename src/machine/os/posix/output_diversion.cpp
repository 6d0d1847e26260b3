// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/output_diversion.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "machine/os/files.h"

namespace machine::os {
namespace {

// A descriptor above the standard three, which may be closed when a program starts, and none
// that a child would inherit.
int aboveStandard(int fd) {
    if (fd < 0)
        return -1;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

} // namespace

OutputDiversion::OutputDiversion(Into into) : file_(into == Into::File) {
    if (!file_) {
        into_ = aboveStandard(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        return;
    }
    // A file without a name: nothing is left behind, however the program ends.
    if (FILE* file = std::tmpfile()) {
        into_ = aboveStandard(::dup(fileno(file)));
        std::fclose(file);
    }
}

OutputDiversion::~OutputDiversion() {
    end();
    if (into_ >= 0)
        ::close(into_);
}

void OutputDiversion::begin() {
    if (into_ < 0 || saved_ >= 0)
        return;
    std::fflush(stdout);
    saved_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0 && dup2(into_, STDOUT_FILENO) < 0) {
        ::close(saved_);
        saved_ = -1;
    }
}

void OutputDiversion::end() {
    if (saved_ < 0)
        return;
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
    saved_ = -1;
}

std::string OutputDiversion::take() {
    if (!file_ || into_ < 0)
        return {};
    if (saved_ >= 0)
        std::fflush(stdout);
    // Standard output shares the file's offset while it is led there: it is put back at the end.
    std::string taken;
    if (lseek(into_, static_cast<off_t>(taken_), SEEK_SET) < 0)
        return taken;
    uint8_t buffer[4096];
    for (long n; (n = readSome(into_, buffer, sizeof buffer)) > 0;)
        taken.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    taken_ += static_cast<int64_t>(taken.size());
    return taken;
}

} // namespace machine::os
