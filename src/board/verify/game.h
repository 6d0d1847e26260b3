// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Where the game the board vouches for is replayed.
#include <string>

namespace board::verify {

// Where the workers replay: a directory that holds the game's own data files, as the game
// reads them from the directory it runs in. By default the one the board's program is in, where
// the build puts them.
std::string defaultGameDirectory();

} // namespace board::verify
