// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Whether what a replay proved goes on the board: only a whole recording, made by this very
// version of the game with its own data files, holding at least one game that was finished.
#include <optional>
#include <string>

#include "machine/results/report.h"

namespace board {

// Why a replayed recording is refused, in words for the player; nothing when it is taken.
std::optional<std::string> refusal(const machine::results::Report& report,
                                   const std::string& version);

} // namespace board
