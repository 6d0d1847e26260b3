// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/windows_names.h"

#include <cctype>

namespace machine {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool hasDrive(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// `C:` of `C:\games`, `\\server\share` of `\\server\share\games`.
std::string rootOf(const std::string& directory) {
    if (hasDrive(directory))
        return directory.substr(0, 2);
    if (directory.size() >= 2 && isSeparator(directory[0]) && isSeparator(directory[1])) {
        size_t server = directory.find_first_of("\\/", 2);
        if (server == std::string::npos)
            return directory;
        size_t share = directory.find_first_of("\\/", server + 1);
        return share == std::string::npos ? directory : directory.substr(0, share);
    }
    return "";
}

std::string joined(const std::string& directory, const std::string& name) {
    if (directory.empty() || isSeparator(directory.back()))
        return directory + name;
    return directory + "\\" + name;
}

} // namespace

std::string windowsNameFrom(const std::string& directory, const std::string& name) {
    if (name.empty() || directory.empty())
        return name;
    if (isSeparator(name[0])) // `\\server\x`, `\x`
        return name.size() >= 2 && isSeparator(name[1]) ? name : rootOf(directory) + name;
    if (!hasDrive(name))
        return joined(directory, name);
    if (name.size() >= 3 && isSeparator(name[2]))
        return name; // `C:\x`
    bool sameDrive =
        hasDrive(directory) && std::toupper(static_cast<unsigned char>(name[0])) ==
                                   std::toupper(static_cast<unsigned char>(directory[0]));
    return sameDrive ? joined(directory, name.substr(2)) : name;
}

} // namespace machine
