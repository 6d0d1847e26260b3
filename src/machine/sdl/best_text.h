// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the window and the terminal say of the player's best runs: the notice of a game that
// entered the table, the table as the window shows it while F1 is held, and the table for a
// terminal (zarvok --best). Dates are the player's, in their time zone.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/results/results.h"
#include "machine/runs/table.h"
#include "machine/sdl/text_layer.h"

namespace machine::sdl {

// How far a time zone is from UTC at `seconds` (since 1970, UTC), in seconds.
using ZoneOffset = int64_t (*)(int64_t seconds);
// The player's own time zone.
int64_t localOffset(int64_t seconds);

std::string placeName(int place);       // 1st, 2nd, 3rd, 4th ... 10th
std::string lengthText(int64_t micros); // 4:12, or 1:02:03 for an hour or more
// 2027-01-04, and with `withTime` 2027-01-04 13:45, in the zone.
std::string dateText(int64_t seconds, ZoneOffset zone, bool withTime);

// "NEW BEST ON AVERAGE: 12340, 2ND" for a game that entered the table at `place`.
std::string noticeText(const results::Game& game, int place);

// The table as the window shows it: the four difficulties in two columns, the entries of the run
// named `run` (the one being played) in a colour of their own, and `footer` under it unless it
// is empty.
std::vector<TextLine> tableLines(const runs::Table& table, const std::string& run,
                                 const std::string& footer, ZoneOffset zone = localOffset);

// The table for a terminal: each difficulty, then a line for each entry (its place, score, level
// reached, length, date and the run that holds it), or "no game yet".
std::string tableText(const runs::Table& table, ZoneOffset zone = localOffset);

} // namespace machine::sdl
