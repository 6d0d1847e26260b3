// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/results/watcher.h"

namespace machine::results {
namespace {

// The menu shows the score with a 0 after it (and a score of 0 as 0).
unsigned shownScore(uint16_t points) {
    return unsigned{points} * 10;
}

} // namespace

void Watcher::look(int64_t now, bool keyPoll) {
    const int endg = *view_.endg, level = *view_.level, rings = *view_.rings;
    switch (phase_) {
    case Phase::Menu:
        if (endg != 0 || level < 1 || level > 10 || !difficultyOfLevel(level, game_.difficulty))
            return;
        game_ = Game{game_.difficulty, level, 0, 0, now, now, Ending::CutOff};
        lastRings_ = rings;
        phase_ = Phase::Playing;
        [[fallthrough]];
    case Phase::Playing:
        if (rings > lastRings_)
            game_.rings += rings - lastRings_;
        lastRings_ = rings;
        if (level >= 1 && level <= 10)
            game_.levelReached = level;
        game_.score = shownScore(*view_.score);
        if (endg == 0)
            return;
        game_.endedAt = now;
        game_.ending = level == 11 ? Ending::Ended : Ending::Lost;
        phase_ = Phase::Tally;
        [[fallthrough]];
    case Phase::Tally:
        game_.score = shownScore(*view_.score);
        // The menu, or a new game begun before any key poll (a script's quick "p").
        if (keyPoll || endg != 1)
            done(game_.ending);
        if (endg == 0)
            look(now, keyPoll);
        return;
    }
}

void Watcher::finish(int64_t now) {
    if (phase_ == Phase::Menu)
        return;
    game_.score = shownScore(*view_.score);
    if (phase_ == Phase::Playing)
        game_.endedAt = now;
    done(Ending::CutOff);
}

void Watcher::done(Ending ending) {
    game_.ending = ending;
    games_.push_back(game_);
    phase_ = Phase::Menu;
    if (onGame)
        onGame(games_.back());
}

} // namespace machine::results
