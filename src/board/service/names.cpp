// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/service/names.h"

namespace board {
namespace {

// Ranges are spelled out so that no locale has a say; the bytes of an accented letter fall outside
// them.
bool letterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

const char kNameRule[] =
    "a name is 1 to 20 letters (A to Z), digits, '-' or '_', beginning with a letter or a digit";

// The empty test comes first, so name[0] is there to read.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || !letterOrDigit(name[0]))
        return false;
    for (char c : name)
        if (!letterOrDigit(c) && c != '-' && c != '_')
            return false;
    return true;
}

// Checks nothing, and lowers only A to Z: "Ada_1" gives "ada_1".
std::string nameKey(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace board
