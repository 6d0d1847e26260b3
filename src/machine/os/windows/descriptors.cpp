// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "machine/os/windows/text.h"

// Every file is opened in binary mode: in text mode the runtime would add a CR before each LF
// written and stop reading at a byte 0x1A, without a word. None is inherited by a child.
namespace machine::os {

int openToRead(const std::string& path) {
    return _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool describe(int fd, FileKind& kind, uint64_t& size) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0)
        return false;
    kind = (st.st_mode & _S_IFMT) == _S_IFREG   ? FileKind::Regular
           : (st.st_mode & _S_IFMT) == _S_IFDIR ? FileKind::Directory
           : (st.st_mode & _S_IFMT) == _S_IFIFO ? FileKind::Fifo
                                                : FileKind::Device;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

int createNew(const std::string& path, unsigned permissions) {
    // Windows knows only read-only or not: a file its owner may write is plain.
    int mode = (permissions & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
    return _wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  mode);
}

long readSome(int fd, uint8_t* data, size_t size) {
    return _read(fd, data, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

long writeSome(int fd, const uint8_t* data, size_t size) {
    return _write(fd, data, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

int close(int fd) {
    return _close(fd);
}

void remove(const std::string& path) {
    _wunlink(wide(path).c_str());
}

void makeDirectory(const std::string& path) {
    _wmkdir(wide(path).c_str());
}

FILE* openStream(const std::string& path, const char* mode) {
    std::string binary = mode;
    if (binary.find('b') == std::string::npos)
        binary += 'b';
    return _wfopen(wide(path).c_str(), wide(binary).c_str());
}

} // namespace machine::os
