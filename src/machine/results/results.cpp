// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/results/results.h"

#include <cctype>

namespace machine::results {
namespace {

const char* const kNames[kDifficulties] = {"EASY", "AVERAGE", "HARD", "INSANE"};

} // namespace

const char* difficultyName(Difficulty difficulty) {
    return kNames[static_cast<int>(difficulty)];
}

int startingLevel(Difficulty difficulty) {
    return 2 * static_cast<int>(difficulty) + 1;
}

bool difficultyOfLevel(int level, Difficulty& difficulty) {
    if (level < 1 || level > 7 || level % 2 == 0)
        return false;
    difficulty = static_cast<Difficulty>(level / 2);
    return true;
}

bool difficultyNamed(const std::string& name, Difficulty& difficulty) {
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int d = 0; d < kDifficulties; ++d) {
        if (upper == kNames[d]) {
            difficulty = static_cast<Difficulty>(d);
            return true;
        }
    }
    return false;
}

const char* endingName(Ending ending) {
    switch (ending) {
    case Ending::Lost:
        return "lost";
    case Ending::Ended:
        return "ended";
    default:
        return "cut off";
    }
}

} // namespace machine::results
