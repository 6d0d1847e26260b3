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

#include "machine/os/files.h"
#include "machine/os/whole_file.h"
#include "machine/os/windows/text.h"

namespace machine {
namespace {

// More than any settings file of ours needs; a larger one is not read.
constexpr size_t kMaxFile = 16384;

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
    std::string parent = os::parentDirectory(dir);
    if (parent != dir && parent.size() < dir.size() && !makeDirectories(parent))
        return false;
    if (CreateDirectoryW(name.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return true;
    errno = os::errnoOfLastError();
    return false;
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
    std::string dir = os::parentDirectory(path);
    if (!makeDirectories(dir))
        return "cannot make " + dir + ": " + std::strerror(errno);
    os::WholeFile file;
    if (file.create(dir, ".zarvok.conf.", "", 0600) &&
        file.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) && file.flush() &&
        file.nameReplacing(path))
        return "";
    return std::strerror(errno);
}

} // namespace machine
