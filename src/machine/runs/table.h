// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The player's best games: the ten best of each difficulty among the runs kept, each taken from
// its run's replay. Best first: the higher score, then the higher level reached, then the
// earlier game. A game is one game however many runs hold it: a run resumed from a save state
// holds again every game its state's run had played before the state was saved, move for move,
// so a game held by two runs (the same difficulty, level, score, rings, ending, and start and end
// on the run's clock) is the earlier run's alone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/results/results.h"

namespace machine::runs {

constexpr size_t kTablePlaces = 10;
// The runs kept besides those that hold a game of the table: the latest ones.
constexpr size_t kLatestRuns = 20;

// A run kept, with what its replay proves.
struct Run {
    std::string name;  // its file's name in the runs folder
    int64_t began = 0; // when it was started, in seconds since 1970 (UTC)
    std::vector<results::Game> games;
};

struct Entry {
    results::Game game;
    std::string run;  // the name of the run that holds it
    int gameOfRun;    // its place among the run's games, from 0
    int64_t date = 0; // when it began, in seconds since 1970
};

struct Table {
    std::array<std::vector<Entry>, results::kDifficulties> best; // best first, at most 10 each

    const std::vector<Entry>& of(results::Difficulty d) const {
        return best[static_cast<size_t>(d)];
    }
    // The place (1..10) of a game of `run` in the table, or 0 when it has none.
    int placeOf(const std::string& run, int gameOfRun, results::Difficulty d) const;
};

// Whether a game may enter the table: played to its end (lost, or ended with Ctrl+End).
bool counts(const results::Game& game);
// Whether `a` is better than `b`, as the table orders them.
bool better(const Entry& a, const Entry& b);

Table makeTable(const std::vector<Run>& runs);
// The runs that are not kept: those with no game of their own, and those with no game in `table`
// that are not among the latest kLatestRuns.
std::vector<std::string> runsNotKept(const std::vector<Run>& runs, const Table& table);

} // namespace machine::runs
