// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The best runs' table: its order, its ties, what enters it and which runs are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine/runs/table.h"

namespace {

using machine::results::Difficulty;
using machine::results::Ending;
using machine::results::Game;
using KeptRun = machine::runs::Run;

Game game(Difficulty d, unsigned score, int level, int64_t startSeconds = 0,
          Ending ending = Ending::Lost) {
    Game g;
    g.difficulty = d;
    g.score = score;
    g.levelReached = level;
    g.startedAt = startSeconds * 1000000;
    g.endedAt = g.startedAt + 60000000;
    g.ending = ending;
    return g;
}

std::vector<std::string> order(const machine::runs::Table& table, Difficulty d) {
    std::vector<std::string> names;
    for (const auto& e : table.of(d))
        names.push_back(e.run + "/" + std::to_string(e.gameOfRun));
    return names;
}

TEST(BestRunsTableTest, BestFirstByScoreThenLevelThenTheEarlierGame) {
    std::vector<KeptRun> runs = {
        {"a", 1000, {game(Difficulty::Average, 500, 4), game(Difficulty::Average, 900, 3, 100)}},
        {"b", 2000, {game(Difficulty::Average, 500, 5)}},    // same score, higher level
        {"c", 450, {game(Difficulty::Average, 500, 4, 50)}}, // as a/0, earlier
        {"d", 3000, {game(Difficulty::Hard, 100, 5, 0, Ending::Ended)}},
        {"e", 4000, {game(Difficulty::Average, 9990, 9, 0, Ending::CutOff)}}, // never finished
    };
    auto table = machine::runs::makeTable(runs);
    EXPECT_EQ(order(table, Difficulty::Average),
              (std::vector<std::string>{"a/1", "b/0", "c/0", "a/0"}));
    EXPECT_EQ(order(table, Difficulty::Hard), (std::vector<std::string>{"d/0"}));
    EXPECT_TRUE(table.of(Difficulty::Easy).empty());
    EXPECT_EQ(table.placeOf("b", 0, Difficulty::Average), 2);
    EXPECT_EQ(table.placeOf("e", 0, Difficulty::Average), 0);
    EXPECT_EQ(table.of(Difficulty::Average)[0].date, 1100) << "the run's start and the game's";
}

TEST(BestRunsTableTest, TenPlacesAndTheRunsKept) {
    std::vector<KeptRun> runs;
    // 30 runs of one game each, the later the better, and a run with no game.
    for (int i = 0; i < 30; ++i)
        runs.push_back({"r" + std::to_string(100 + i),
                        1000 + i,
                        {game(Difficulty::Easy, 10u * static_cast<unsigned>(i), 1)}});
    runs.push_back({"empty", 5000, {}});
    // An old run that is the best of all, and one whose only game was cut off.
    runs.push_back({"old", 1, {game(Difficulty::Easy, 5000, 2)}});
    runs.push_back({"cut", 2, {game(Difficulty::Easy, 9000, 2, 0, Ending::CutOff)}});
    auto table = machine::runs::makeTable(runs);
    ASSERT_EQ(table.of(Difficulty::Easy).size(), 10u);
    EXPECT_EQ(table.of(Difficulty::Easy)[0].run, "old");
    EXPECT_EQ(table.of(Difficulty::Easy)[9].run, "r121");

    auto gone = machine::runs::runsNotKept(runs, table);
    std::sort(gone.begin(), gone.end());
    // Kept: the table's (old, r121..r129) and the latest 20 (r110..r129); gone: r100..r109,
    // the run with no game, and the cut one, neither in the table nor among the latest.
    std::vector<std::string> want = {"cut", "empty"};
    for (int i = 100; i < 110; ++i)
        want.push_back("r" + std::to_string(i));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(gone, want);
}

TEST(BestRunsTableTest, AGameHeldByTwoRunsIsTheEarlierRunsAlone) {
    // A state saved in "first" after its game A, loaded twice: "resumed" holds A again and plays
    // C to its end; "again" holds A again and nothing more of its own.
    Game a = game(Difficulty::Easy, 700, 2, 10), b = game(Difficulty::Easy, 300, 1, 200),
         c = game(Difficulty::Easy, 900, 2, 120);
    std::vector<KeptRun> runs = {
        {"first", 1000, {a, b}},
        {"resumed", 1500, {a, c}},
        {"again", 1600, {a}},
    };
    auto table = machine::runs::makeTable(runs);
    EXPECT_EQ(order(table, Difficulty::Easy),
              (std::vector<std::string>{"resumed/1", "first/0", "first/1"}));
    EXPECT_EQ(machine::runs::runsNotKept(runs, table), std::vector<std::string>{"again"})
        << "a run with no game of its own is not kept, however late";
    // Without the run that played it first, the game is the other run's.
    std::vector<KeptRun> alone(runs.begin() + 1, runs.end());
    EXPECT_EQ(order(machine::runs::makeTable(alone), Difficulty::Easy),
              (std::vector<std::string>{"resumed/1", "resumed/0"}));
    // The same game is not a copy when anything of it differs: another end is another game.
    Game later = a;
    later.endedAt += 1;
    EXPECT_EQ(machine::runs::makeTable({{"first", 1000, {a}}, {"other", 1500, {later}}})
                  .of(Difficulty::Easy)
                  .size(),
              2u);
}

} // namespace
