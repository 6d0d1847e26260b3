// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The storage on its own, against SQLite, or PostgreSQL in the run that has one: runs stored
// whole or not at all, names claimed once, the boards' order and periods at any date, hidden
// runs leaving the boards, and a database opened again as it was.
#include <gtest/gtest.h>

#include <thread>

#include "board/service/secrets.h"
#include "board/storage/storage.h"
#include "board_server.h"

namespace {

using namespace board;

constexpr UnixMillis kDay = 86400000;
// Monday 2027-01-04, 12:00 UTC.
constexpr UnixMillis kMonday = 20822 * kDay + kDay / 2;

class Store : public ::testing::Test {
  protected:
    std::string location = freshDatabase(scratchFolder());
    std::unique_ptr<Storage> storage = openStorage(location, 4);
    int recordings = 0;

    NewRun run(const std::string& name, bool claim, std::vector<StoredGame> games, UnixMillis at) {
        NewRun r;
        r.name = name;
        r.nameKey = name;
        for (char& c : r.nameKey)
            c = static_cast<char>(std::tolower(c));
        r.claim = claim;
        r.secretHash = secretHash(name + "-secret");
        std::string bytes = "recording " + std::to_string(++recordings);
        r.recording.assign(bytes.begin(), bytes.end());
        r.recordingHash = recordingHash(bytes);
        r.version = "1.0.0";
        r.lengthMicros = 60000000;
        r.uploadedAt = at;
        int n = 0;
        for (StoredGame& g : games)
            g.number = ++n;
        r.games = games;
        return r;
    }
    static StoredGame game(int difficulty, unsigned score, int level, int ending = 0) {
        StoredGame g;
        g.difficulty = difficulty;
        g.score = score;
        g.levelReached = level;
        g.ending = ending;
        g.startedMicros = 1000000;
        g.endedMicros = 2000000;
        return g;
    }
    AddResult add(const NewRun& r) { return storage->addRun(r); }
    std::vector<std::string> names(int difficulty, Period period, UnixMillis at) {
        bool more;
        std::vector<std::string> out;
        for (const BoardEntry& e :
             storage->board(difficulty, period, periodStart(period, at), {0, 50}, more))
            out.push_back(e.player + ":" + std::to_string(e.game.score));
        return out;
    }
};

TEST_F(Store, ARunIsStoredWholeUnderItsClaimedName) {
    NewRun r = run("Ada", true, {game(0, 120, 2), game(1, 40, 3, 2)}, kMonday);
    AddResult a = add(r);
    ASSERT_EQ(a.outcome, AddOutcome::Added);
    std::optional<board::Run> back = storage->run(a.runId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->player, "Ada");
    EXPECT_EQ(back->uploadedAt, kMonday);
    EXPECT_EQ(back->recordingBytes, r.recording.size());
    ASSERT_EQ(back->games.size(), 2u);
    EXPECT_EQ(back->games[1].ending, 2);
    EXPECT_EQ(back->games[0].score, 120u);
    EXPECT_EQ(storage->recording(a.runId), r.recording);
    EXPECT_TRUE(storage->hasRecording(r.recordingHash));
    std::optional<Player> p = storage->player("ada");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->claimed);
    EXPECT_EQ(p->secretHash, r.secretHash);
    // The game the run cut off enters no board.
    EXPECT_EQ(names(1, Period::All, kMonday), std::vector<std::string>());
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:120"}));
}

TEST_F(Store, TheSameRecordingOrATakenNameStoresNothing) {
    NewRun first = run("Ada", true, {game(0, 10, 1)}, kMonday);
    ASSERT_EQ(add(first).outcome, AddOutcome::Added);
    NewRun again = run("Bob", true, {game(0, 99, 1)}, kMonday);
    again.recording = first.recording;
    again.recordingHash = first.recordingHash;
    EXPECT_EQ(add(again).outcome, AddOutcome::Duplicate);
    EXPECT_FALSE(storage->player("bob")); // the claim went with the rest
    EXPECT_EQ(add(run("ADA", true, {game(0, 50, 1)}, kMonday)).outcome, AddOutcome::NameTaken);
    NewRun wrong = run("Ada", false, {game(0, 50, 1)}, kMonday);
    wrong.secretHash = secretHash("another");
    EXPECT_EQ(add(wrong).outcome, AddOutcome::NameTaken);
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:10"}));
    EXPECT_EQ(add(run("Ada", false, {game(0, 50, 1)}, kMonday)).outcome, AddOutcome::Added);
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:50"}));
}

TEST_F(Store, ANameClaimedTwiceAtOnceGoesToOne) {
    std::vector<AddOutcome> outcomes(8);
    std::vector<std::thread> claims;
    for (int i = 0; i < 8; ++i) {
        NewRun r = run("Race", true, {game(0, static_cast<unsigned>(i), 1)}, kMonday);
        r.secretHash = secretHash("secret " + std::to_string(i));
        claims.emplace_back([this, r, i, &outcomes] { outcomes[i] = add(r).outcome; });
    }
    for (std::thread& t : claims)
        t.join();
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), AddOutcome::Added), 1);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), AddOutcome::NameTaken), 7);
}

TEST_F(Store, BoardsRankTheBestOfEachPlayerInEachPeriod) {
    // Two weeks ago, last month, this week: the periods hold only their own.
    UnixMillis lastMonth = kMonday - 10 * kDay, lastWeek = kMonday - 2 * kDay;
    add(run("Old", true, {game(2, 900, 6)}, lastMonth));
    add(run("Week", true, {game(2, 500, 6)}, lastWeek));
    add(run("Now", true, {game(2, 300, 6), game(2, 310, 5)}, kMonday));
    add(run("Now", false, {game(2, 305, 9)}, kMonday + 1000));
    // Ties: the higher level, then the earlier date.
    add(run("Tie1", true, {game(2, 300, 7)}, kMonday + 2000));
    add(run("Tie2", true, {game(2, 300, 7)}, kMonday + 3000));
    EXPECT_EQ(names(2, Period::All, kMonday),
              std::vector<std::string>({"Old:900", "Week:500", "Now:310", "Tie1:300", "Tie2:300"}));
    EXPECT_EQ(names(2, Period::Month, kMonday),
              std::vector<std::string>({"Week:500", "Now:310", "Tie1:300", "Tie2:300"}));
    EXPECT_EQ(names(2, Period::Week, kMonday),
              std::vector<std::string>({"Now:310", "Tie1:300", "Tie2:300"}));
    EXPECT_EQ(names(2, Period::Month, lastMonth), std::vector<std::string>({"Old:900"}));
    EXPECT_EQ(names(3, Period::All, kMonday), std::vector<std::string>());
    bool more = false;
    std::vector<BoardEntry> page = storage->board(2, Period::All, 0, {1, 2}, more);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].player, "Week");
    EXPECT_TRUE(more);
    page = storage->board(2, Period::All, 0, {3, 2}, more);
    EXPECT_EQ(page.size(), 2u);
    EXPECT_FALSE(more);
}

TEST_F(Store, AHiddenRunLeavesTheBoardsAndComesBack) {
    AddResult best = add(run("Ada", true, {game(0, 800, 4)}, kMonday));
    add(run("Ada", false, {game(0, 200, 2)}, kMonday + 1));
    add(run("Bob", true, {game(0, 500, 2)}, kMonday + 2));
    ASSERT_TRUE(storage->setHidden(best.runId, true));
    EXPECT_EQ(names(0, Period::Week, kMonday), std::vector<std::string>({"Bob:500", "Ada:200"}));
    EXPECT_TRUE(storage->run(best.runId)->hidden);
    bool more;
    EXPECT_EQ(storage->playerRuns(storage->player("ada")->id, {0, 10}, more).size(), 1u);
    ASSERT_TRUE(storage->setHidden(best.runId, false));
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:800", "Bob:500"}));
    EXPECT_FALSE(storage->setHidden(424242, true));
}

TEST_F(Store, AReleasedNameIsClaimedAnewAndKeepsItsRuns) {
    add(run("Ada", true, {game(0, 800, 4)}, kMonday));
    ASSERT_TRUE(storage->releaseName("ada"));
    EXPECT_FALSE(storage->player("ada")->claimed);
    EXPECT_FALSE(storage->releaseName("nobody"));
    NewRun claim = run("ADA", true, {game(0, 100, 1)}, kMonday + 1);
    claim.secretHash = secretHash("new");
    EXPECT_EQ(add(claim).outcome, AddOutcome::Added);
    std::optional<Player> p = storage->player("ada");
    EXPECT_EQ(p->secretHash, secretHash("new"));
    EXPECT_EQ(p->name, "ADA");
    bool more;
    EXPECT_EQ(storage->playerRuns(p->id, {0, 10}, more).size(), 2u);
}

TEST_F(Store, ADatabaseOpenedAgainIsAsItWasAndChecksOk) {
    AddResult a = add(run("Ada", true, {game(1, 70, 3)}, kMonday));
    storage.reset();
    storage = openStorage(location, 2);
    ASSERT_TRUE(storage->run(a.runId));
    EXPECT_EQ(names(1, Period::All, kMonday), std::vector<std::string>({"Ada:70"}));
    EXPECT_EQ(storage->check(), "ok");
    EXPECT_TRUE(storage->healthy());
}

} // namespace
