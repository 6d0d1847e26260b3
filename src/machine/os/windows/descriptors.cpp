// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/files.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "machine/os/windows/text.h"

// Every file is opened in binary mode: in text mode the runtime would add a CR before each LF
// written and stop reading at a byte 0x1A, without a word. None is inherited by a child.
namespace machine::os {

// A directory opens too (as on other systems), so that its kind can be told.
int openToRead(const std::string& path) {
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOfLastError();
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

bool describe(int fd, FileKind& kind, uint64_t& size) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    size = 0;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(handle, &info)) {
            errno = errnoOfLastError();
            return false;
        }
        bool directory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        kind = directory ? FileKind::Directory : FileKind::Regular;
        if (!directory)
            size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        return true;
    }
    case FILE_TYPE_PIPE:
        kind = FileKind::Fifo;
        return true;
    default:
        kind = FileKind::Device;
        return true;
    }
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

int flush(int fd) {
    return _commit(fd);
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

std::string inDirectory(const std::string& directory, const std::string& name) {
    return directory + "\\" + name;
}

// `C:\x` and `\\server\share\x` have their roots as parents.
std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return ".";
    if (slash == 0 || (slash == 2 && path[1] == ':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

FILE* openStream(const std::string& path, const char* mode) {
    std::string binary = mode;
    if (binary.find('b') == std::string::npos)
        binary += 'b';
    return _wfopen(wide(path).c_str(), wide(binary).c_str());
}

} // namespace machine::os
