// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Naming a file without replacing another: a file is written under a hidden name of its own,
// then given its real name only if no file has it.
#include <string>

namespace machine::os {

// Creates a hidden file in `directory` under a name nobody else uses, for writing, and sets
// `path` to it. Returns its descriptor, or -1 with errno.
int createHidden(const std::string& directory, std::string& path);

// Gives the file at `from` the name `to`, unless a file of that name exists (errno EEXIST).
bool nameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace machine::os
