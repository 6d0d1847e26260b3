// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The storage on its own, against SQLite, or PostgreSQL in the run that has one: runs stored
// whole or not at all, names claimed once, the boards' order and periods at any date, hidden
// runs leaving the boards, and a database opened again as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <pqxx/pqxx>
#include <thread>

#include "board/service/secrets.h"
#include "board/storage/schema.h"
#include "board/storage/storage.h"
#include "board_server.h"

namespace {

using namespace board;

constexpr UnixMillis kDay = 86400000;
// Monday 2027-01-04, 12:00 UTC.
constexpr UnixMillis kMonday = 20822 * kDay + kDay / 2;

// GoogleTest makes a new fixture for each test, so a test begins with a database of its own and
// its count of recordings at 0. run() and game() build what add() stores, and names() reads a
// board back as short strings. location must stay declared before storage, which is opened from
// it, and is kept so that a test can open the same database again.
class Store : public ::testing::Test {
  protected:
    std::string location = freshDatabase(scratchFolder());
    std::unique_ptr<Storage> storage = openStorage(location, 4);
    // Numbers the recordings, so that two runs from run() differ in bytes and hash and are not
    // refused as duplicates.
    int recordings = 0;

    NewRun run(const std::string& name, bool claim, std::vector<StoredGame> games, UnixMillis at) {
        NewRun r;
        r.name = name;
        r.nameKey = name;
        for (char& c : r.nameKey)
            c = static_cast<char>(std::tolower(c));
        r.claim = claim;
        // The secret comes from the name as written: two runs of "Ada" share it and the second
        // needs no claim, while "ADA" has the same key but another secret.
        r.secretHash = secretHash(name + "-secret");
        std::string bytes = "recording " + std::to_string(++recordings);
        r.recording.assign(bytes.begin(), bytes.end());
        r.recordingHash = recordingHash(bytes);
        r.version = "1.0.0";
        r.lengthMicros = 60000000;
        r.uploadedAt = at;
        int n = 0;
        // Games are numbered from 1 in the order given, before the list is copied into the run;
        // copied earlier, it would lack the numbers.
        for (StoredGame& g : games)
            g.number = ++n;
        r.games = games;
        return r;
    }
    // An ending of 0 puts the game on the boards, 2 marks one the run cut off. The rings and times
    // are fixed values that a test can look for after reading back.
    static StoredGame game(int difficulty, unsigned score, int level, int ending = 0) {
        StoredGame g;
        g.difficulty = difficulty;
        g.score = score;
        g.levelReached = level;
        g.ending = ending;
        g.rings = 7;
        g.startedMicros = 1000000;
        g.endedMicros = 2000000;
        return g;
    }
    AddResult add(const NewRun& r) { return storage->addRun(r); }
    // The first fifty places in board order, as "Ada:120". `at` is any time within the period,
    // since periodStart finds its beginning.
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
    // The namespace is needed here: inside a fixture, plain Run would find a member function of
    // testing::Test.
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
    bool more;
    std::vector<BoardEntry> entries =
        storage->board(0, Period::Week, periodStart(Period::Week, kMonday), {0, 50}, more);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].runId, a.runId);
    EXPECT_EQ(entries[0].playedAt, kMonday);
    EXPECT_EQ(entries[0].game.number, 1);
    EXPECT_EQ(entries[0].game.difficulty, 0);
    EXPECT_EQ(entries[0].game.levelReached, 2);
    EXPECT_EQ(entries[0].game.rings, 7);
    EXPECT_EQ(entries[0].game.startedMicros, 1000000);
    EXPECT_EQ(entries[0].game.endedMicros, 2000000);
    EXPECT_EQ(entries[0].game.ending, 0);
}

TEST_F(Store, TheSameRecordingOrATakenNameStoresNothing) {
    NewRun first = run("Ada", true, {game(0, 10, 1)}, kMonday);
    ASSERT_EQ(add(first).outcome, AddOutcome::Added);
    // A free name with a valid claim, so that the copied recording is the one ground for refusal.
    NewRun again = run("Bob", true, {game(0, 99, 1)}, kMonday);
    again.recording = first.recording;
    again.recordingHash = first.recordingHash;
    EXPECT_EQ(add(again).outcome, AddOutcome::Duplicate);
    EXPECT_FALSE(storage->player("bob")); // the claim went with the rest
    EXPECT_EQ(add(run("ADA", true, {game(0, 50, 1)}, kMonday)).outcome, AddOutcome::NameTaken);
    // Without a claim, the secret must be the one the name was claimed with; a wrong one gets the
    // same answer as a taken name.
    NewRun wrong = run("Ada", false, {game(0, 50, 1)}, kMonday);
    wrong.secretHash = secretHash("another");
    EXPECT_EQ(add(wrong).outcome, AddOutcome::NameTaken);
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:10"}));
    EXPECT_EQ(add(run("Ada", false, {game(0, 50, 1)}, kMonday)).outcome, AddOutcome::Added);
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"Ada:50"}));
}

TEST_F(Store, ANameClaimedTwiceAtOnceGoesToOne) {
    // Sized beforehand, so that each thread writes to its own element and needs no lock.
    std::vector<AddOutcome> outcomes(8);
    std::vector<std::thread> claims;
    for (int i = 0; i < 8; ++i) {
        // Built on the main thread, because run() raises the shared count of recordings without a
        // lock; the threads do nothing but add.
        NewRun r = run("Race", true, {game(0, static_cast<unsigned>(i), 1)}, kMonday);
        r.secretHash = secretHash("secret " + std::to_string(i));
        claims.emplace_back([this, r, i, &outcomes] { outcomes[i] = add(r).outcome; });
    }
    // The outcomes may be read once all threads have ended, and a thread still joinable when the
    // vector is destroyed would end the program.
    for (std::thread& t : claims)
        t.join();
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), AddOutcome::Added), 1);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), AddOutcome::NameTaken), 7);
}

TEST_F(Store, BoardsRankTheBestOfEachPlayerInEachPeriod) {
    // Two weeks ago, last month, this week: the periods hold only their own.
    UnixMillis lastMonth = kMonday - 10 * kDay, lastWeek = kMonday - 2 * kDay;
    // The dates are Friday 25 December, Saturday 2 January and Monday 4 January: the second is in
    // the month of the third but in the week before it.
    add(run("Old", true, {game(2, 900, 6)}, lastMonth));
    add(run("Week", true, {game(2, 500, 6)}, lastWeek));
    // Now's place is 310, from the second game: the score goes before the level. The later 305 at
    // level 9 does not replace it.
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
    // A past period is closed at its end too: December's board holds none of January's runs.
    EXPECT_EQ(names(2, Period::Month, lastMonth), std::vector<std::string>({"Old:900"}));
    EXPECT_EQ(names(3, Period::All, kMonday), std::vector<std::string>());
    bool more = false;
    // {1, 2} passes over one place and takes two of the five, leaving two more. {3, 2} below also
    // fills its page but reaches the end, so more must turn false.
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
    // Ada does not drop off the board: the best of the runs still shown, 200, takes the place of
    // the hidden 800.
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
    add(run("Bob", true, {game(0, 50, 1)}, kMonday));
    ASSERT_TRUE(storage->releaseName("ada"));
    EXPECT_FALSE(storage->player("ada")->claimed);
    EXPECT_FALSE(storage->releaseName("nobody"));
    // "ADA" has the same key as the released "Ada", so the claim takes over the existing player,
    // with the runs already there, under a new spelling and secret.
    NewRun claim = run("ADA", true, {game(0, 100, 1)}, kMonday + 1);
    claim.secretHash = secretHash("new");
    EXPECT_EQ(add(claim).outcome, AddOutcome::Added);
    std::optional<Player> p = storage->player("ada");
    EXPECT_EQ(p->secretHash, secretHash("new"));
    EXPECT_EQ(p->name, "ADA");
    bool more;
    EXPECT_EQ(storage->playerRuns(p->id, {0, 10}, more).size(), 2u);
    // Its older places on the boards go under the name as it is claimed now, no other's.
    EXPECT_EQ(names(0, Period::All, kMonday), std::vector<std::string>({"ADA:800", "Bob:50"}));
    EXPECT_EQ(storage->run(1)->player, "ADA");
}

TEST_F(Store, ADatabaseOpenedAgainIsAsItWasAndChecksOk) {
    AddResult a = add(run("Ada", true, {game(1, 70, 3)}, kMonday));
    // Closed first on purpose: the assignment alone would open the second storage while the first
    // was still open.
    storage.reset();
    storage = openStorage(location, 2);
    ASSERT_TRUE(storage->run(a.runId));
    EXPECT_EQ(names(1, Period::All, kMonday), std::vector<std::string>({"Ada:70"}));
    EXPECT_EQ(storage->check(), "ok");
    EXPECT_TRUE(storage->healthy());
}

// A board of the first version of the tables, with places on its boards, brought up to date
// when a newer board opens it: the boards read the same, the names and numbers now beside the
// places themselves.
TEST(Migrations, TheBoardsOfAnOlderDatabaseReadTheSameAfterwards) {
    std::string location = freshDatabase(scratchFolder());
    // Ada's run has two games, and her place in bests names the second, with 950 points. That row
    // has no rings and no times of play; the 12 rings and 4200000 to 8100000 expected below stand
    // in the games table, so the upgrade must find them by run and game number.
    const char* rows = R"sql(
INSERT INTO players (id, name, name_key, secret_hash, since) VALUES (1, 'Ada', 'ada', NULL, 5),
    (2, 'Bob', 'bob', NULL, 6);
INSERT INTO recordings (id, hash, bytes) VALUES (1, 'h1', 'r'), (2, 'h2', 'r');
INSERT INTO runs (id, player_id, recording_id, uploaded_at, version, length_us)
    VALUES (1, 1, 1, 1000, '1.0.0', 9000000), (2, 2, 2, 2000, '1.0.0', 8000000);
INSERT INTO games VALUES (1, 1, 2, 900, 6, 11, 100000, 4100000, 0),
    (1, 2, 2, 950, 7, 12, 4200000, 8100000, 1), (2, 1, 2, 400, 5, 3, 0, 3000000, 1);
INSERT INTO bests VALUES (2, 0, 0, 1, 1, 2, 950, 7, 1000), (2, 0, 0, 2, 2, 1, 400, 5, 2000);
INSERT INTO schema_version VALUES (1);
)sql";
    if (onPostgres()) {
        pqxx::connection c(location);
        pqxx::work w(c);
        // The version table is made by hand beside the first migration, and the rows set it to 1,
        // so that opening the database has just the later migrations to run.
        w.exec("CREATE TABLE schema_version (version INTEGER NOT NULL)");
        w.exec(kPostgresMigrations[0]);
        w.exec(rows);
        // Without the commit, the transaction would be rolled back when w is destroyed and the
        // storage would find none of this.
        w.commit();
    } else {
        // SQLite creates a missing database file but not its folder.
        std::filesystem::create_directories(location);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((location + "/board.sqlite").c_str(), &db), SQLITE_OK);
        std::string sql = std::string("CREATE TABLE schema_version (version INTEGER NOT NULL);") +
                          kSqliteMigrations[0] + rows;
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
        // Closed before the storage opens the same file, so that no second connection is there
        // during the upgrade.
        sqlite3_close(db);
    }
    std::unique_ptr<Storage> storage = openStorage(location, 1);
    bool more;
    std::vector<BoardEntry> e = storage->board(2, Period::All, 0, {0, 50}, more);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].player, "Ada");
    EXPECT_EQ(e[0].runId, 1);
    EXPECT_EQ(e[0].playedAt, 1000);
    EXPECT_EQ(e[0].game.number, 2);
    EXPECT_EQ(e[0].game.score, 950u);
    EXPECT_EQ(e[0].game.levelReached, 7);
    EXPECT_EQ(e[0].game.rings, 12);
    EXPECT_EQ(e[0].game.startedMicros, 4200000);
    EXPECT_EQ(e[0].game.endedMicros, 8100000);
    EXPECT_EQ(e[0].game.ending, 1);
    EXPECT_EQ(e[1].player, "Bob");
    EXPECT_EQ(e[1].game.rings, 3);
    EXPECT_EQ(storage->check(), "ok");
}

} // namespace
