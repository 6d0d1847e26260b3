// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine::os {

int openToRead(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool describe(int fd, FileKind& kind, uint64_t& size) {
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    kind = S_ISREG(st.st_mode)    ? FileKind::Regular
           : S_ISDIR(st.st_mode)  ? FileKind::Directory
           : S_ISFIFO(st.st_mode) ? FileKind::Fifo
           : S_ISSOCK(st.st_mode) ? FileKind::Socket
                                  : FileKind::Device;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

int createNew(const std::string& path, unsigned permissions) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                  static_cast<mode_t>(permissions));
}

long readSome(int fd, uint8_t* data, size_t size) {
    ssize_t n;
    do
        n = ::read(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n;
}

long writeSome(int fd, const uint8_t* data, size_t size) {
    ssize_t n;
    do
        n = ::write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n;
}

int flush(int fd) {
    return ::fsync(fd);
}

int close(int fd) {
    return ::close(fd);
}

void remove(const std::string& path) {
    ::unlink(path.c_str());
}

void makeDirectory(const std::string& path) {
    ::mkdir(path.c_str(), 0755);
}

std::string inDirectory(const std::string& directory, const std::string& name) {
    return directory + "/" + name;
}

std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

FILE* openStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

} // namespace machine::os
