// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The games of a run as the machine saw them being played: what a run, live or replayed, proves.
#include <cstdint>
#include <string>
#include <vector>

namespace machine::results {

// The menu's four difficulties, each a starting level.
enum class Difficulty { Easy, Average, Hard, Insane };
constexpr int kDifficulties = 4;

// EASY, AVERAGE, HARD, INSANE, as the menu names them.
const char* difficultyName(Difficulty difficulty);
int startingLevel(Difficulty difficulty); // 1, 3, 5, 7
// The difficulty a game that starts at `level` was chosen with; false for any other level.
bool difficultyOfLevel(int level, Difficulty& difficulty);
// A name as a player types it (any case), or false.
bool difficultyNamed(const std::string& name, Difficulty& difficulty);

// How a game ended: lost (a segment stopped outside the outermost ring), ended by the player
// (Ctrl+End), or cut off because the run ended while it was on.
enum class Ending { Lost, Ended, CutOff };
const char* endingName(Ending ending); // "lost", "ended", "cut off"

struct Game {
    Difficulty difficulty = Difficulty::Easy;
    int levelReached = 0;
    unsigned score = 0;                 // as the menu shows it
    int rings = 0;                      // rings cleared
    int64_t startedAt = 0, endedAt = 0; // microseconds on the run's clock
    Ending ending = Ending::CutOff;

    int64_t length() const { return endedAt - startedAt; }
};

} // namespace machine::results
