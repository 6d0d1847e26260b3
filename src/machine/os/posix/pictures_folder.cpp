// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/pictures_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {
namespace {

constexpr size_t kMaxFile = 16384;

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file's text when it is a regular file of a sensible size, else "".
std::string readSmallFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "";
    struct stat st;
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= kMaxFile) {
        text.resize(kMaxFile);
        ssize_t n = read(fd, &text[0], kMaxFile);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    close(fd);
    return text;
}

} // namespace

std::string picturesFromUserDirs(const std::string& text, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line.compare(first, key.size(), key) != 0)
            continue;
        size_t from = first + key.size(), close = line.find('"', from);
        if (close == std::string::npos ||
            line.find_first_not_of(" \t\r", close + 1) != std::string::npos)
            return ""; // no closing quote, or something after it
        std::string value = line.substr(from, close - from);
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            return "";
        found = value; // the last one counts, as for a shell
    }
    if (found.find('\\') != std::string::npos || found.find('\0') != std::string::npos)
        return "";
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return found;
}

std::string picturesFolder() {
    const char* homeVar = std::getenv("HOME");
    if (!homeVar || homeVar[0] != '/')
        return "";
    std::string home = homeVar;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string dirs =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string text = readSmallFile(dirs);
    std::string named = picturesFromUserDirs(text, home);
    // The desktop names the home directory itself when it has no pictures folder.
    if (!named.empty() && named != home)
        return named;
    return isDirectory(home + "/Pictures") ? home + "/Pictures" : home;
}

} // namespace machine
