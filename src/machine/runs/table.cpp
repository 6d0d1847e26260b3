// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/runs/table.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace machine::runs {
namespace {

using GameKey = std::tuple<int, int, unsigned, int, int64_t, int64_t, int>;

// Holds no run name or date: start and end are on the run's own clock, so a game carried over into
// a resumed run gives the same key in both.
GameKey keyOf(const results::Game& g) {
    return {
        static_cast<int>(g.difficulty), g.levelReached, g.score, g.rings, g.startedAt, g.endedAt,
        static_cast<int>(g.ending)};
}

// For each run, which of its games are its own: held by no run that began before it (or at the
// same second, with a name before its).
std::vector<std::vector<bool>> ownGames(const std::vector<Run>& runs) {
    // Points into `runs`, so that vector must not change while the map is in use.
    std::map<GameKey, const Run*> first;
    auto earlier = [](const Run* a, const Run* b) {
        return std::tie(a->began, a->name) < std::tie(b->began, b->name);
    };
    for (const Run& run : runs)
        for (const results::Game& game : run.games) {
            auto [at, added] = first.emplace(keyOf(game), &run);
            // The owner is chosen by start and name, not by position, so the order in which load
            // found the files does not matter. If runs begun at 100 and 200 hold the same game, it
            // is the first one's either way.
            if (!added && earlier(&run, at->second))
                at->second = &run;
        }
    std::vector<std::vector<bool>> own;
    for (const Run& run : runs) {
        own.emplace_back();
        for (const results::Game& game : run.games)
            own.back().push_back(first[keyOf(game)] == &run);
    }
    return own;
}

} // namespace

bool counts(const results::Game& game) {
    return game.ending != results::Ending::CutOff;
}

bool better(const Entry& a, const Entry& b) {
    if (a.game.score != b.game.score)
        return a.game.score > b.game.score;
    if (a.game.levelReached != b.game.levelReached)
        return a.game.levelReached > b.game.levelReached;
    // The earlier game; two games of the same second keep the order of their runs' names.
    return std::tie(a.date, a.run, a.gameOfRun) < std::tie(b.date, b.run, b.gameOfRun);
}

int Table::placeOf(const std::string& run, int gameOfRun, results::Difficulty d) const {
    const std::vector<Entry>& entries = of(d);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].run == run && entries[i].gameOfRun == gameOfRun)
            return static_cast<int>(i + 1);
    return 0;
}

Table makeTable(const std::vector<Run>& runs) {
    Table table;
    std::vector<std::vector<bool>> own = ownGames(runs);
    for (size_t r = 0; r < runs.size(); ++r)
        for (size_t g = 0; g < runs[r].games.size(); ++g) {
            // The index g counts all games of the run, also those left out here, and is the number
            // Keeper::placeOf asks for. The date adds whole seconds: began 1000 and startedAt
            // 2500000 give 1002.
            const Run& run = runs[r];
            const results::Game& game = run.games[g];
            if (counts(game) && own[r][g])
                table.best[static_cast<size_t>(game.difficulty)].push_back(
                    {game, run.name, static_cast<int>(g), run.began + game.startedAt / 1000000});
        }
    for (std::vector<Entry>& entries : table.best) {
        std::sort(entries.begin(), entries.end(), better);
        // Cut only after repeated games are out, so a game held by several runs takes one place of
        // the ten.
        if (entries.size() > kTablePlaces)
            entries.resize(kTablePlaces);
    }
    return table;
}

std::vector<std::string> runsNotKept(const std::vector<Run>& runs, const Table& table) {
    // Runs with a game in the table are kept whatever their age.
    std::set<std::string> kept;
    for (const std::vector<Entry>& entries : table.best)
        for (const Entry& e : entries)
            kept.insert(e.run);
    std::vector<std::vector<bool>> own = ownGames(runs);
    std::vector<const Run*> withGames;
    // Any game of its own is enough here, even one cut off, which the table refuses.
    for (size_t r = 0; r < runs.size(); ++r)
        if (std::find(own[r].begin(), own[r].end(), true) != own[r].end())
            withGames.push_back(&runs[r]);
    std::sort(withGames.begin(), withGames.end(), [](const Run* a, const Run* b) {
        return std::tie(a->began, a->name) > std::tie(b->began, b->name);
    });
    // Table runs among the latest use up these places too. Of 30 runs with games of their own,
    // where only the two oldest are in the table, 20 + 2 stay and 8 go.
    for (size_t i = 0; i < withGames.size() && i < kLatestRuns; ++i)
        kept.insert(withGames[i]->name);
    std::vector<std::string> gone;
    for (const Run& run : runs)
        if (!kept.count(run.name))
            gone.push_back(run.name);
    return gone;
}

} // namespace machine::runs
