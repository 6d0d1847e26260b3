// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/os/files.h"
#include "machine/os/whole_file.h"

namespace machine {
namespace {

// More than any settings file of ours needs; a larger one is not read.
constexpr size_t kMaxFile = 16384;

// Makes the directory and those above it that are missing.
bool makeDirectories(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    if (errno != ENOENT)
        return false;
    std::string parent = os::parentDirectory(dir);
    if (parent != dir && !makeDirectories(parent))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The file a chain of symbolic links ends at (which need not exist yet).
std::string followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        char target[4096];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return path;
        target[n] = '\0';
        path = target[0] == '/' ? target : os::parentDirectory(path) + "/" + target;
    }
    return path;
}

} // namespace

std::string settingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') // a relative one is to be ignored
        return std::string(config) + "/zarvok/zarvok.conf";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config/zarvok/zarvok.conf";
    return "";
}

std::string readSettingsFile(const std::string& path, std::string& text) {
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    struct stat st;
    std::string problem;
    if (fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        problem = "a directory, not a file";
    else if (!S_ISREG(st.st_mode))
        problem = "not a regular file";
    else if (static_cast<size_t>(st.st_size) > kMaxFile)
        problem = "larger than " + std::to_string(kMaxFile) + " bytes";
    while (problem.empty()) {
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            problem = std::strerror(errno);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kMaxFile)
            problem = "larger than " + std::to_string(kMaxFile) + " bytes";
    }
    close(fd);
    if (!problem.empty())
        text.clear();
    return problem;
}

std::string writeSettingsFile(const std::string& path, const std::string& text) {
    std::string target = followLinks(path);
    std::string dir = os::parentDirectory(target);
    if (!makeDirectories(dir))
        return "cannot make " + dir + ": " + std::strerror(errno);
    os::WholeFile file;
    if (file.create(dir, ".zarvok.conf.", "", 0600) &&
        file.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) && file.flush() &&
        file.nameReplacing(target))
        return "";
    return std::strerror(errno);
}

} // namespace machine
