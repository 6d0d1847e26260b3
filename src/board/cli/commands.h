// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The commands of zarvok-board, each given the arguments after its name; each returns the
// program's exit status (2 for a command line it cannot take).
#include <string>
#include <vector>

namespace board {

int serve(const std::vector<std::string>& args);
int worker(const std::vector<std::string>& args);
int submit(const std::vector<std::string>& args);
int admin(const std::vector<std::string>& args);

// The game's version, which the board vouches for.
const char* gameVersion();

} // namespace board
