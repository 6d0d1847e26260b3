// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Windows' C library has no stream over memory: the bytes to read go into a temporary file of
// their own, which the system deletes when the stream closes. Bytes written there could not come
// back, so a stream to write is refused; no program asks for one on Windows.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/os/memory_stream.h"

namespace machine::os {

FILE* openMemoryStream(std::string& bytes, const char* mode) {
    if (std::strcmp(mode, "rb") != 0) {
        errno = std::strcmp(mode, "wb") == 0 ? ENOSYS : EINVAL;
        return nullptr;
    }
    wchar_t directory[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, directory);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(directory, L"zvk", 0, path) == 0)
        return nullptr;
    // T: kept in the cache if it can be; D: deleted once closed.
    FILE* f = _wfopen(path, L"w+bTD");
    if (!f) {
        DeleteFileW(path);
        return nullptr;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0 ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

} // namespace machine::os
