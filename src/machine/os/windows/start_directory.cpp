// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/start_directory.h"

#include <windows.h>

#include "machine/os/windows/text.h"
#include "machine/os/windows_names.h"
#include "machine/os/working_directory.h"

namespace machine::os {
namespace {

std::string& startDirectory() {
    static std::string start;
    return start;
}

std::wstring programDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return L"";
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : path.substr(0, slash);
}

} // namespace

void settleInDataDirectory() {
    startDirectory() = workingDirectory();
    std::wstring here = programDirectory();
    if (!here.empty())
        SetCurrentDirectoryW(here.c_str());
}

std::string fromStartDirectory(const std::string& path) {
    return windowsNameFrom(startDirectory(), path);
}

// A Windows program is always one: its screenshots go to the pictures folder wherever it is
// started from.
bool installed() {
    return true;
}

} // namespace machine::os
