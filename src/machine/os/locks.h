// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A file that one program is still writing, which another running beside it must leave alone:
// two windows keep their runs in the same folder.
#include <string>

namespace machine::os {

// Marks the open file `fd` as being written, until it is closed. False when it cannot.
bool holdForWriting(int fd);

// Whether another program holds the file at `path` for writing now.
bool heldByAnother(const std::string& path);

} // namespace machine::os
