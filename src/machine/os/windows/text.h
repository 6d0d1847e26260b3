// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The program's names are UTF-8; Windows' own are UTF-16. The wide file functions take any
// name, where the narrow ones would go through the ANSI code page and lose what it lacks.
#include <string>

namespace machine::os {

std::wstring wide(const std::string& utf8);

std::string utf8(const std::wstring& wide);

// errno for the last Windows error of a file function (EEXIST, ENOENT, EACCES...), so that
// callers report it as on other systems.
int errnoOfLastError();

} // namespace machine::os
