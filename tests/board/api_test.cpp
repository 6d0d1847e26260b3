// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board's API as a client sees it, on the real server with a database of its own (SQLite,
// or PostgreSQL when the test run has one): uploads and what they keep, names and secrets,
// the boards, players and runs, the keeper's commands, two servers on one database.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "board_server.h"
#include "crafted.h"
#include "machine/results/results.h"
#include "machine/version.h"
#include "made_runs.h"

namespace {

using machine::results::Report;
using nlohmann::json;

// The games a replay proved, as the API gives them.
void expectGames(const json& games, const Report& report) {
    // A failed ASSERT here leaves only this helper, not the test that called it. Both asserts
    // guard the loop, which indexes the JSON array by the report's count.
    ASSERT_TRUE(games.is_array());
    ASSERT_EQ(games.size(), report.games.size());
    for (size_t i = 0; i < report.games.size(); ++i) {
        const machine::results::Game& g = report.games[i];
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(games[i]["number"], i + 1);
        EXPECT_EQ(games[i]["difficulty"], machine::results::difficultyName(g.difficulty));
        EXPECT_EQ(games[i]["score"], g.score);
        EXPECT_EQ(games[i]["level_reached"], g.levelReached);
        EXPECT_EQ(games[i]["rings"], g.rings);
        // The report counts in microseconds, the API in milliseconds.
        EXPECT_EQ(games[i]["start_ms"], g.startedAt / 1000);
        EXPECT_EQ(games[i]["end_ms"], g.endedAt / 1000);
        EXPECT_EQ(games[i]["ending"], machine::results::endingName(g.ending));
    }
}

// GoogleTest builds a new fixture for each test, so the database member is made anew each time and
// the tests can reuse names and run in any order.
class Api : public ::testing::Test {
  protected:
    std::string database = freshDatabase(scratchFolder());
};

// The same recording is replayed here and by the server, and the two results must agree, first in
// the upload's answer and then in what the run's address gives back later.
TEST_F(Api, AnUploadKeepsWhatItsReplayProvesAndClaimsTheName) {
    BoardServer server(database);
    RunPlan plan;
    plan.levels = {1, 5};
    plan.longestGameMicros = 8000000;
    const std::string& run = madeRun(plan);
    Report report = replayed(run);
    ASSERT_EQ(report.games.size(), 2u);

    Answer a = upload(server, run, "Ada");
    ASSERT_EQ(a.status, 201) << a.raw;
    EXPECT_TRUE(std::regex_match(a.body["secret"].get<std::string>(), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(a.body["player"], "Ada");
    EXPECT_EQ(a.body["version"], machine::programVersion());
    EXPECT_EQ(a.body["length_ms"], report.length / 1000);
    EXPECT_EQ(a.body["recording_bytes"], run.size());
    expectGames(a.body["games"], report);
    // The answer carries the secret, so no cache may keep it.
    EXPECT_EQ(a.headers.find("Cache-Control")->second, "no-store");
    std::string url = a.body["url"];

    Answer shown = get(server, url);
    ASSERT_EQ(shown.status, 200);
    expectGames(shown.body["games"], report);
    // The secret is shown once, in the answer to the upload that claims the name.
    EXPECT_FALSE(shown.body.contains("secret"));
    EXPECT_EQ(shown.body["date"], a.body["date"]);
    Answer download = get(server, a.body["recording"]);
    ASSERT_EQ(download.status, 200);
    EXPECT_EQ(download.raw, run);
    EXPECT_NE(download.headers.find("Content-Disposition")->second.find(".zrec"),
              std::string::npos);

    httplib::Client c = server.client();
    httplib::Result head = c.Head(url.c_str());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(head->get_header_value("Content-Security-Policy").find("default-src 'none'"), 0u);
    EXPECT_EQ(head->get_header_value("X-Content-Type-Options"), "nosniff");
}

TEST_F(Api, ALaterUploadUnderTheNameNeedsItsSecret) {
    BoardServer server(database);
    Answer first = upload(server, shortRun(0), "Grace");
    ASSERT_EQ(first.status, 201) << first.raw;
    std::string secret = first.body["secret"];

    for (const char* name : {"Grace", "GRACE", "grace"}) {
        SCOPED_TRACE(name);
        Answer none = upload(server, shortRun(1), name);
        EXPECT_EQ(none.status, 403);
        EXPECT_NE(none.body["error"].get<std::string>().find("needs its secret"),
                  std::string::npos);
        Answer wrong = upload(server, shortRun(1), name, std::string(32, '0'));
        EXPECT_EQ(wrong.status, 403);
        EXPECT_NE(wrong.body["error"].get<std::string>().find("not the secret"), std::string::npos);
    }
    // This is the recording the loop sent six times. It is accepted now, which shows that the
    // refusals stored nothing; otherwise it would be a duplicate and answer 409.
    Answer second = upload(server, shortRun(1), "gRaCe", secret);
    ASSERT_EQ(second.status, 201) << second.raw;
    EXPECT_FALSE(second.body.contains("secret"));
    EXPECT_EQ(second.body["player"], "Grace"); // the name as it was claimed

    Answer player = get(server, "/api/players/grace");
    ASSERT_EQ(player.status, 200);
    EXPECT_EQ(player.body["player"], "Grace");
    ASSERT_EQ(player.body["runs"].size(), 2u);
    EXPECT_EQ(player.body["runs"][0]["id"], second.body["id"]); // the latest first
    EXPECT_EQ(player.body["runs"][1]["id"], first.body["id"]);
    EXPECT_EQ(get(server, "/api/players/nobody").status, 404);
}

TEST_F(Api, ARecordingAlreadyOnTheBoardIsRefusedAndTheFirstKeepsIt) {
    BoardServer server(database);
    ASSERT_EQ(upload(server, shortRun(2), "Linus").status, 201);
    // A recording is known by its content, so another name does not make it new.
    Answer again = upload(server, shortRun(2), "Ken");
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(get(server, "/api/players/Ken").status, 404); // nothing of it stored
    Answer player = get(server, "/api/players/Linus");
    EXPECT_EQ(player.body["runs"].size(), 1u);
}

// Players and their runs' best games: EASY, AVERAGE, HARD or INSANE.
struct Played {
    std::string player;
    int run;
    unsigned score;
    int level;
    std::string date;
};

// The test works out each board from the uploads' answers, then walks the server's pages and
// compares. With three players and pages of two, a full board takes two pages, so the links
// between pages and the ranks across them are exercised too.
TEST_F(Api, ABoardHoldsEachPlayersBestGameOnceBestFirstAndPaged) {
    BoardServer server(database, {"--page-size", "2"});
    const char* players[] = {"P1", "P2", "P3"};
    std::map<std::string, std::string> secrets;
    // difficulty -> player -> best (score, level); every game of every run counted.
    std::map<std::string, std::map<std::string, std::pair<unsigned, int>>> best;
    // Twelve runs over three players give four each: P1 sends runs 10, 13, 16 and 19. The numbers
    // differ because a recording sent twice is refused.
    for (int n = 0; n < 12; ++n) {
        std::string name = players[n % 3];
        const std::string& run = shortRun(10 + n);
        Answer a = upload(server, run, name, secrets[name]);
        ASSERT_EQ(a.status, 201) << a.raw;
        if (a.body.contains("secret"))
            secrets[name] = a.body["secret"];
        for (const json& g : a.body["games"]) {
            // A cut off game is listed with its run but holds no place on a board.
            if (g["ending"] == "cut off")
                continue;
            auto& b = best[g["difficulty"]][name];
            // Pairs compare by score first and by level on a tie, so (500, 3) beats (500, 2). A
            // new entry starts at (0, 0), which a scoreless game that reached level 1 still beats.
            std::pair<unsigned, int> mine{g["score"], g["level_reached"]};
            if (mine > b)
                b = mine; // a tie goes to the earlier game, with the same numbers
        }
    }
    for (const char* difficulty : {"EASY", "AVERAGE", "HARD", "INSANE"}) {
        std::vector<std::pair<unsigned, int>> expected;
        // A difficulty on which no game counted gets an empty map here and so expects an empty
        // board.
        for (const auto& [name, b] : best[difficulty])
            expected.push_back(b);
        std::sort(expected.rbegin(), expected.rend());
        std::string lower = difficulty;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(c));
        // Every run was uploaded moments ago, so the three periods must hold the same entries.
        for (const char* period : {"all", "month", "week"}) {
            SCOPED_TRACE(std::string(difficulty) + " " + period);
            std::vector<std::pair<unsigned, int>> shown;
            std::set<std::string> who;
            std::string next = "/api/boards/" + lower + "/" + period;
            int pages = 0, rank = 1;
            // The limit of 10 pages ends the walk if the links should ever form a loop.
            while (!next.empty() && pages < 10) {
                Answer page = get(server, next);
                ASSERT_EQ(page.status, 200) << page.raw;
                EXPECT_EQ(page.body["difficulty"], difficulty);
                EXPECT_LE(page.body["entries"].size(), 2u);
                for (const json& e : page.body["entries"]) {
                    // Ranks go on from page to page: with two entries a page, the second page
                    // starts at 3.
                    EXPECT_EQ(e["rank"], rank++);
                    // insert reports false for a player already seen, on this page or an earlier
                    // one.
                    EXPECT_TRUE(who.insert(e["player"].get<std::string>()).second);
                    shown.push_back({e["score"], e["level_reached"]});
                    Answer run = get(server, "/api/runs/" + std::to_string(e["run"].get<int>()));
                    EXPECT_EQ(run.body["player"], e["player"]);
                }
                next = page.body["next"].is_null() ? "" : page.body["next"].get<std::string>();
                ++pages;
            }
            EXPECT_EQ(shown, expected);
        }
    }
    Answer beyond = get(server, "/api/boards/easy/all?page=9");
    EXPECT_EQ(beyond.status, 200);
    EXPECT_TRUE(beyond.body["entries"].empty());
    EXPECT_FALSE(beyond.body["more"]);
    EXPECT_EQ(get(server, "/api/boards/EASY/week").status, 200);
    EXPECT_EQ(get(server, "/api/boards/medium/all").status, 404);
    EXPECT_EQ(get(server, "/api/boards/easy/year").status, 404);
    Answer list = get(server, "/api/boards");
    EXPECT_EQ(list.body["boards"].size(), 12u);
}

TEST_F(Api, TheKeeperHidesAndRestoresRunsAndReleasesNames) {
    BoardServer server(database);
    Answer low = upload(server, shortRun(20), "Hopper");
    ASSERT_EQ(low.status, 201);
    std::string secret = low.body["secret"];
    Answer high = upload(server, shortRun(24), "Hopper", secret);
    ASSERT_EQ(high.status, 201);
    std::string difficulty = high.body["games"][0]["difficulty"];
    for (char& c : difficulty)
        c = static_cast<char>(std::tolower(c));
    std::string board = "/api/boards/" + difficulty + "/all";
    auto topRun = [&] {
        Answer b = get(server, board);
        return b.body["entries"].empty() ? -1 : b.body["entries"][0]["run"].get<int>();
    };
    // On PostgreSQL the server hears of the keeper's change as a notice, a moment after it.
    auto topRunBecomes = [&](int expected) {
        // On SQLite onPostgres() ends the loop before its first turn, so the change must show at
        // once. On PostgreSQL it asks up to 1000 more times, 10 ms apart, about 10 seconds. The
        // last run seen is returned, so a failure prints what the board really showed.
        int top = topRun();
        for (int i = 0; i < 1000 && top != expected && onPostgres(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            top = topRun();
        }
        return top;
    };
    // Which run leads depends on the scores in the recordings, so it is read from the board; low
    // and high are only names.
    int shown = topRun();
    int other = shown == high.body["id"] ? low.body["id"].get<int>() : high.body["id"].get<int>();
    // Hiding the leader moves the other run up only if that one has a game of this difficulty that
    // was not cut off. If not, the board is empty and topRun gives -1.
    bool otherOnBoard = false;
    for (const Answer* a : {&low, &high})
        if ((*a).body["id"] == other)
            for (const json& g : (*a).body["games"])
                otherOnBoard =
                    otherOnBoard || (g["difficulty"] == high.body["games"][0]["difficulty"] &&
                                     g["ending"] != "cut off");

    std::string out;
    ASSERT_EQ(admin(database, "hide " + std::to_string(shown), &out), 0) << out;
    EXPECT_EQ(get(server, "/api/runs/" + std::to_string(shown)).status, 404);
    EXPECT_EQ(get(server, "/api/runs/" + std::to_string(shown) + "/recording").status, 404);
    EXPECT_EQ(topRunBecomes(otherOnBoard ? other : -1), otherOnBoard ? other : -1);
    EXPECT_EQ(get(server, "/api/players/Hopper").body["runs"].size(), 1u);
    ASSERT_EQ(admin(database, "restore " + std::to_string(shown), &out), 0) << out;
    EXPECT_EQ(topRunBecomes(shown), shown);
    // An id or name the board does not hold makes the command end with 1.
    EXPECT_EQ(admin(database, "hide 999999", &out), 1);

    ASSERT_EQ(admin(database, "release hopper", &out), 0) << out;
    // Once released, the name is free: the next upload needs no secret and gets a new one, and the
    // old secret no longer opens it.
    Answer claimed = upload(server, shortRun(25), "Hopper");
    ASSERT_EQ(claimed.status, 201) << claimed.raw;
    ASSERT_TRUE(claimed.body.contains("secret"));
    EXPECT_NE(claimed.body["secret"], secret);
    EXPECT_EQ(upload(server, shortRun(26), "Hopper", secret).status, 403);
    EXPECT_EQ(admin(database, "release nobody", &out), 1);
    EXPECT_EQ(admin(database, "check", &out), 0) << out;
}

TEST_F(Api, ABackupIsTheWholeBoard) {
    if (onPostgres())
        GTEST_SKIP() << "PostgreSQL is backed up with its own pg_dump";
    std::string copy = scratchFolder() + "/copy-of-" + std::to_string(getpid());
    std::string board;
    {
        BoardServer server(database);
        ASSERT_EQ(upload(server, shortRun(30), "Backus").status, 201);
        ASSERT_EQ(upload(server, shortRun(31), "Naur").status, 201);
        // Kept as raw text so that the restored board must match it to the byte, order and ranks
        // included.
        board = get(server, "/api/boards/easy/all").raw;
        // The backup is written as board.sqlite in this folder, and the folder is then passed as a
        // database of its own.
        std::filesystem::create_directories(copy);
        std::string out;
        // Taken while the server serves.
        ASSERT_EQ(admin(database, "backup " + copy + "/board.sqlite", &out), 0) << out;
    }
    std::string out;
    EXPECT_EQ(admin(copy, "check", &out), 0) << out;
    BoardServer restored(copy);
    EXPECT_EQ(get(restored, "/api/boards/easy/all").raw, board);
    EXPECT_EQ(get(restored, "/api/players/Naur").body["runs"].size(), 1u);
}

TEST_F(Api, TwoServersOnOneDatabaseBehaveAsOne) {
    BoardServer one(database), two(database);
    Answer claimed = upload(one, shortRun(40), "Dijkstra");
    ASSERT_EQ(claimed.status, 201);
    EXPECT_EQ(upload(two, shortRun(41), "dijkstra").status, 403);
    Answer second = upload(two, shortRun(41), "Dijkstra", claimed.body["secret"]);
    ASSERT_EQ(second.status, 201);
    // Run 41 came in through the other server, so this one must look in the shared database to
    // know it as a duplicate.
    EXPECT_EQ(upload(one, shortRun(41), "Other").status, 409);
    for (const char* path : {"/api/boards/easy/all", "/api/boards/average/week",
                             "/api/players/Dijkstra", "/api/boards/hard/month"})
        EXPECT_EQ(get(one, path).raw, get(two, path).raw) << path;
    // A name claimed on both at once goes to one of them.
    Answer a, b;
    // Two different recordings, so that only the name can clash and the loser gets 403, not 409.
    std::thread t([&] { a = upload(one, shortRun(42), "Hoare"); });
    b = upload(two, shortRun(43), "Hoare");
    t.join();
    // A set, since either may win. Two successes would collapse to {201} and fail.
    EXPECT_EQ(std::set<int>({a.status, b.status}), std::set<int>({201, 403})) << a.raw << b.raw;
}

TEST_F(Api, AReplayThatTakesTooLongIsStoppedAndItsWorkerReplaced) {
    // With a single worker, the second upload can succeed only if a worker is there again after
    // the first was stopped.
    BoardServer server(database, {"--workers", "1", "--replay-limit", "1"});
    std::string slow = slowRun(50);
    Answer a = upload(server, slow, "Turing");
    EXPECT_EQ(a.status, 422) << a.raw;
    EXPECT_NE(a.raw.find("longer than the board gives"), std::string::npos) << a.raw;
    EXPECT_EQ(get(server, "/api/players/Turing").status, 404);
    Answer b = upload(server, shortRun(51), "Turing");
    EXPECT_EQ(b.status, 201) << b.raw;
}

TEST_F(Api, BeyondTheQueueUploadsAreToldToComeBackAndNothingIsLost) {
    BoardServer server(database, {"--workers", "1", "--queue", "1", "--replay-limit", "3"});
    std::string slow = slowRun(60);
    std::string slower = slowRun(61);
    Answer s1, s2;
    std::thread t1([&] { s1 = upload(server, slow, "Slow1"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::thread t2([&] { s2 = upload(server, slower, "Slow2"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // One replays, one waits: the queue is full, whenever both have reached it.
    Answer busy;
    std::string name;
    // Each try has its own name and recording, so one accepted before the queue filled cannot turn
    // the next into a 403 or 409.
    for (int i = 0; i < 20 && busy.status != 503; ++i) {
        name = "Patient" + std::to_string(i);
        busy = upload(server, shortRun(62 + i), name);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Joined before the ASSERT: a failed one returns from the test, and destroying a thread that
    // is still joinable ends the whole program.
    t1.join();
    t2.join();
    ASSERT_EQ(busy.status, 503) << busy.raw;
    EXPECT_NE(busy.headers.find("Retry-After"), busy.headers.end());
    EXPECT_EQ(get(server, "/api/players/" + name).status, 404);
    EXPECT_EQ(s1.status, 422);
    EXPECT_EQ(s2.status, 422);
    // substr(7) skips the letters of Patient, so Patient3 gives 3 and sends run 65 again, the very
    // one refused. Its success shows that the 503 kept neither the recording nor the name.
    Answer later = upload(server, shortRun(62 + std::stoi(name.substr(7))), name);
    EXPECT_EQ(later.status, 201) << later.raw;
}

} // namespace
