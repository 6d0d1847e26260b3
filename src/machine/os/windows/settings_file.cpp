// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/settings_file.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "machine/os/windows/text.h"

namespace machine {
namespace {

// More than any settings file of ours needs; a larger one is not read.
constexpr size_t kMaxFile = 16384;

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool isDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the directory and those above it that are missing.
bool makeDirectories(const std::string& dir) {
    std::wstring name = os::wide(dir);
    if (isDirectory(name))
        return true;
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
        return (errno = ENOTDIR, false);
    std::string parent = directoryOf(dir);
    if (parent != dir && parent.size() < dir.size() && !makeDirectories(parent))
        return false;
    if (CreateDirectoryW(name.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    errno = os::errnoOfLastError();
    return false;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        int n = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::string settingsPath() {
    PWSTR path = nullptr;
    std::string file;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK)
        file = os::utf8(path) + "\\Zarvok\\zarvok.conf";
    CoTaskMemFree(path);
    return file;
}

std::string readSettingsFile(const std::string& path, std::string& text) {
    text.clear();
    std::wstring name = os::wide(path);
    if (isDirectory(name))
        return "a directory, not a file";
    int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    struct _stat64 st;
    std::string problem;
    if (_fstat64(fd, &st) != 0)
        problem = std::strerror(errno);
    else if ((st.st_mode & _S_IFMT) != _S_IFREG)
        problem = "not a regular file";
    else if (static_cast<size_t>(st.st_size) > kMaxFile)
        problem = "larger than " + std::to_string(kMaxFile) + " bytes";
    while (problem.empty()) {
        char buffer[4096];
        int n = _read(fd, buffer, sizeof buffer);
        if (n < 0)
            problem = std::strerror(errno);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kMaxFile)
            problem = "larger than " + std::to_string(kMaxFile) + " bytes";
    }
    _close(fd);
    if (!problem.empty())
        text.clear();
    return problem;
}

// Written whole under a name of its own, flushed to the disk, then put in the old one's place in
// one step: a crash leaves the old file or the new one, never half of one.
std::string writeSettingsFile(const std::string& path, const std::string& text) {
    std::string dir = directoryOf(path);
    if (!makeDirectories(dir))
        return "cannot make " + dir + ": " + std::strerror(errno);
    std::string temporary;
    int fd = -1;
    for (unsigned serial = 0; fd < 0 && serial < 100; ++serial) {
        temporary = dir + "\\.zarvok.conf." + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(serial);
        fd =
            _wopen(os::wide(temporary).c_str(),
                   _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return std::strerror(errno);
    bool written = writeAll(fd, text) && _commit(fd) == 0;
    int error = errno;
    if (_close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && MoveFileExW(os::wide(temporary).c_str(), os::wide(path).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return "";
    if (written)
        error = os::errnoOfLastError();
    _wunlink(os::wide(temporary).c_str());
    return std::strerror(error);
}

} // namespace machine
