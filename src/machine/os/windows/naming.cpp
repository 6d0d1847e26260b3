// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/naming.h"

#include <windows.h>

#include <atomic>
#include <cerrno>

#include "machine/os/windows/text.h"

namespace machine::os {
namespace {

// Without MOVEFILE_REPLACE_EXISTING a move never takes the name of another file.
bool move(const std::string& from, const std::string& to, DWORD flags) {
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

bool nameReplacing(const std::string& from, const std::string& to) {
    return move(from, to, MOVEFILE_REPLACE_EXISTING);
}

bool nameWithoutReplacing(const std::string& from, const std::string& to) {
    return move(from, to, 0);
}

} // namespace machine::os
