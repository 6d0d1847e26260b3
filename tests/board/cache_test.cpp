// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board pages the real server keeps in memory (the HTML and the JSON alike), as a client
// sees them: given again until the board changes, and never past a change: an upload to the
// same server, the keeper's commands, on PostgreSQL another server's upload, a change no notice
// told of, the watch's connection lost. Cache-Status says which answer was kept.
#include <gtest/gtest.h>

#include <chrono>
#include <pqxx/pqxx>
#include <thread>

#include "board_server.h"
#include "made_runs.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

const char kHit[] = "zarvok-board; hit";
const char kStored[] = "zarvok-board; fwd=miss; stored";

std::string cacheStatus(const Answer& a) {
    auto at = a.headers.find("Cache-Status");
    return at == a.headers.end() ? "" : at->second;
}

bool shows(const Answer& a, const std::string& name) {
    return a.status == 200 && a.raw.find(name) != std::string::npos;
}

// The board page of both forms that the run's first game enters: "easy/all" and the like.
std::vector<std::string> pagesOf(const Answer& uploaded) {
    for (const json& g : uploaded.body["games"])
        if (g["ending"] != "cut off") {
            std::string board = g["difficulty"];
            for (char& c : board)
                c = static_cast<char>(std::tolower(c));
            return {"/api/boards/" + board + "/all", "/boards/" + board + "/all"};
        }
    return {};
}

// Reads `path` every 10 ms until `wanted` holds of the answer, for at most `seconds`; that
// answer, else the last.
Answer readUntil(const BoardServer& server, const std::string& path,
                 const std::function<bool(const Answer&)>& wanted, int seconds) {
    Answer a;
    for (auto until = Clock::now() + std::chrono::seconds(seconds);;) {
        a = get(server, path);
        if (wanted(a) || Clock::now() > until)
            return a;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Kept: on PostgreSQL the watch listens a moment after the first read.
Answer kept(const BoardServer& server, const std::string& path) {
    return readUntil(
        server, path, [](const Answer& a) { return cacheStatus(a) == kHit; }, 10);
}

// A change to the database that the board's own writers did not make (so no notice told of it
// unless `notice`), on the same PostgreSQL.
void changeBehindTheBoard(const std::string& database, const std::string& sql, bool notice) {
    pqxx::connection c(database);
    pqxx::work w(c);
    w.exec(sql);
    if (notice)
        w.exec("NOTIFY zarvok_board_changes");
    w.commit();
}

class Cache : public ::testing::Test {
  protected:
    std::string database = freshDatabase(scratchFolder());
};

TEST_F(Cache, APageIsKeptUntilAnUploadToTheSameServerChangesIt) {
    BoardServer server(database);
    Answer first = upload(server, shortRun(600), "Kepler");
    ASSERT_EQ(first.status, 201) << first.raw;
    std::vector<std::string> pages = pagesOf(first);
    ASSERT_EQ(pages.size(), 2u);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        Answer made = get(server, page);
        Answer again = kept(server, page);
        EXPECT_EQ(cacheStatus(made), kStored);
        ASSERT_EQ(cacheStatus(again), kHit);
        EXPECT_EQ(again.raw, made.raw);
        for (const char* header : {"Content-Type", "Content-Security-Policy"})
            EXPECT_EQ(again.headers.find(header)->second, made.headers.find(header)->second);
        EXPECT_TRUE(shows(again, "Kepler"));
    }
    Answer second = upload(server, shortRun(604), "Brahe"); // its first game of the same board
    ASSERT_EQ(second.status, 201) << second.raw;
    ASSERT_EQ(pagesOf(second), pages);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        Answer next = get(server, page);
        EXPECT_NE(cacheStatus(next), kHit);
        EXPECT_TRUE(shows(next, "Brahe")) << next.raw;
        EXPECT_TRUE(shows(kept(server, page), "Brahe"));
    }
}

TEST_F(Cache, TheKeepersHideAndRestoreShowOnTheNextRead) {
    // On PostgreSQL the keeper's change comes as a notice: a long cache-age leaves the notice
    // alone to make it seen.
    BoardServer server(database, {"--cache-age", "60"});
    Answer run = upload(server, shortRun(608), "Halley");
    ASSERT_EQ(run.status, 201) << run.raw;
    std::string id = std::to_string(run.body["id"].get<int>());
    for (const auto& [command, shown] : {std::pair{"hide ", false}, std::pair{"restore ", true}}) {
        SCOPED_TRACE(command);
        for (const std::string& page : pagesOf(run))
            ASSERT_EQ(shows(kept(server, page), "Halley"), !shown) << page;
        std::string out;
        ASSERT_EQ(admin(database, command + id, &out), 0) << out;
        for (const std::string& page : pagesOf(run)) {
            Answer next =
                onPostgres()
                    ? readUntil(
                          server, page,
                          [shown = shown](const Answer& a) { return shows(a, "Halley") == shown; },
                          30)
                    : get(server, page);
            EXPECT_EQ(shows(next, "Halley"), shown) << page;
        }
    }
}

TEST_F(Cache, AnUploadToAnotherServerOnTheSamePostgresShowsAMomentLater) {
    if (!onPostgres())
        GTEST_SKIP() << "servers share a database on PostgreSQL";
    BoardServer one(database), two(database, {"--cache-age", "60"});
    Answer first = upload(one, shortRun(612), "Tycho");
    ASSERT_EQ(first.status, 201) << first.raw;
    std::vector<std::string> pages = pagesOf(first);
    for (const std::string& page : pages)
        ASSERT_EQ(cacheStatus(kept(two, page)), kHit) << page;
    Answer second = upload(one, shortRun(616), "Galileo");
    ASSERT_EQ(second.status, 201) << second.raw;
    ASSERT_EQ(pagesOf(second), pages);
    // Only the notice can make it seen before the minute is out.
    auto uploaded = Clock::now();
    for (const std::string& page : pages) {
        Answer seen = readUntil(
            two, page, [](const Answer& a) { return shows(a, "Galileo"); }, 30);
        EXPECT_TRUE(shows(seen, "Galileo")) << page;
        EXPECT_TRUE(shows(kept(two, page), "Galileo")) << page;
    }
    EXPECT_LT(Clock::now() - uploaded, std::chrono::seconds(60));
}

TEST_F(Cache, AChangeNoNoticeToldOfShowsOnceTheCacheAgeHasPassed) {
    if (!onPostgres())
        GTEST_SKIP() << "SQLite sees every commit at the next read";
    BoardServer server(database); // cache-age 1
    Answer run = upload(server, shortRun(620), "Encke");
    ASSERT_EQ(run.status, 201) << run.raw;
    std::string page = pagesOf(run).at(0);
    ASSERT_EQ(cacheStatus(kept(server, page)), kHit);
    changeBehindTheBoard(database, "UPDATE bests SET player_name = 'Unheard'", false);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Answer next = get(server, page);
    EXPECT_TRUE(shows(next, "Unheard")) << next.raw;
}

TEST_F(Cache, WithItsWatchsConnectionLostAChangeMeanwhileShowsAndPagesAreKeptAgain) {
    if (!onPostgres())
        GTEST_SKIP() << "the watch of PostgreSQL";
    BoardServer server(database, {"--cache-age", "60"});
    Answer run = upload(server, shortRun(624), "Biela");
    ASSERT_EQ(run.status, 201) << run.raw;
    std::string page = pagesOf(run).at(0);
    ASSERT_EQ(cacheStatus(kept(server, page)), kHit);
    {
        pqxx::connection c(database);
        pqxx::nontransaction w(c);
        pqxx::result ended =
            w.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                   "application_name = 'zarvok-board watch' AND datname = current_database()");
        ASSERT_EQ(ended.size(), 1u);
    }
    // Told while nobody listens, the notice is lost: what makes it seen is the watch itself,
    // which says it cannot hear until it listens again, and then forgets what it kept.
    changeBehindTheBoard(database, "UPDATE bests SET player_name = 'Found'", true);
    Answer seen = readUntil(
        server, page, [](const Answer& a) { return shows(a, "Found"); }, 30);
    EXPECT_TRUE(shows(seen, "Found")) << seen.raw;
    Answer again = kept(server, page);
    EXPECT_EQ(cacheStatus(again), kHit);
    EXPECT_TRUE(shows(again, "Found"));
    EXPECT_NE(server.log().find("not listening for the boards' changes"), std::string::npos);
}

} // namespace
