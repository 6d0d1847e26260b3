// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/naming.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cerrno>

#include "machine/os/windows/text.h"

namespace machine::os {
namespace {

// Without MOVEFILE_REPLACE_EXISTING a move never takes the name of another file.
bool moveFile(const std::string& from, const std::string& to, DWORD flags) {
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH | flags))
        return true;
    errno = errnoOfLastError();
    return false;
}

} // namespace

std::string uniqueMark() {
    static std::atomic<unsigned> serial{0};
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
}

// As createNew does it, but shared for removal too, and without _wopen's text mode or a child's
// inheriting it.
int createHidden(const std::string& path, unsigned permissions) {
    // Windows knows only read-only or not: a file its owner may write is plain.
    DWORD attributes = (permissions & 0200) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
    HANDLE handle = CreateFileW(wide(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = errnoOfLastError();
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

bool nameReplacing(const std::string& from, const std::string& to) {
    return moveFile(from, to, MOVEFILE_REPLACE_EXISTING);
}

bool nameWithoutReplacing(const std::string& from, const std::string& to) {
    return moveFile(from, to, 0);
}

} // namespace machine::os
