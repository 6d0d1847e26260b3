// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Players' names: short, of characters that are the same everywhere they are shown (a page, a
// terminal, a file name, a URL), and one name whatever its case.
#include <string>

namespace board {

constexpr size_t kLongestName = 20;

// Whether `name` can be a player's name: 1 to 20 of A-Z, a-z, 0-9, '-' and '_', beginning with
// a letter or a digit.
bool validName(const std::string& name);
// What a valid name is, for a refusal.
extern const char kNameRule[];
// The name as names are told apart: "Ada" and "ADA" are one name.
std::string nameKey(const std::string& name);

} // namespace board
