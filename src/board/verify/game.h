// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The game the board vouches for, as the results piece replays it: its entry routine and the
// shared values its games are seen in.
#include <string>

#include "machine/headless/replay.h"

namespace board::verify {

const machine::results::Program& gameProgram();

// Where the workers replay: a directory that holds the game's own data files, as the game
// reads them from the directory it runs in. By default the one the board's program is in, where
// the build puts them.
std::string defaultGameDirectory();

} // namespace board::verify
