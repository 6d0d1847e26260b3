// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/working_directory.h"

#include <windows.h>

#include "machine/os/windows/text.h"

namespace machine::os {

std::string workingDirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, dir.data());
    if (n == 0 || n >= dir.size())
        return ".";
    dir.resize(n);
    return utf8(dir);
}

} // namespace machine::os
