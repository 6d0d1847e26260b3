// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The directory the program was started in.
#include <string>

namespace machine::os {

// The working directory's path, or "." when it cannot be had.
std::string workingDirectory();

} // namespace machine::os
