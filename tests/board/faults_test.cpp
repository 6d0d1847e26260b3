// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board when things go wrong under it: killed outright in the middle of uploads, its
// PostgreSQL stopped and started again, its SQLite folder full. Whatever it answered 201 is on
// the board afterwards, whole; nothing is half-stored; meanwhile it says to come back later.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "board_server.h"
#include "made_runs.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Sent {
    std::string recording, name;
    Answer answer;
};

// Each stored run whole: its recording one of those sent, under the name it was sent with,
// with the games the board's own replay gives it.
void expectWhole(const BoardServer& server, const std::vector<Sent>& sent, int lastId) {
    std::map<std::string, const Sent*> byRecording;
    for (const Sent& s : sent)
        byRecording[s.recording] = &s;
    for (int id = 1; id <= lastId + 5; ++id) {
        SCOPED_TRACE("run " + std::to_string(id));
        Answer run = get(server, "/api/runs/" + std::to_string(id));
        if (run.status == 404)
            continue;
        ASSERT_EQ(run.status, 200) << run.raw;
        Answer bytes = get(server, run.body["recording"]);
        ASSERT_EQ(bytes.status, 200);
        ASSERT_EQ(byRecording.count(bytes.raw), 1u) << "a run nobody sent";
        const Sent& s = *byRecording[bytes.raw];
        EXPECT_EQ(run.body["player"], s.name);
        machine::results::Report report = replayed(bytes.raw);
        ASSERT_EQ(run.body["games"].size(), report.games.size());
        for (size_t i = 0; i < report.games.size(); ++i)
            EXPECT_EQ(run.body["games"][i]["score"], report.games[i].score);
    }
    for (const Sent& s : sent)
        if (s.answer.status == 201) {
            Answer run = get(server, s.answer.body["url"]);
            EXPECT_EQ(run.status, 200) << "answered 201 and gone: " << s.name;
            EXPECT_EQ(run.body["games"], s.answer.body["games"]);
        }
}

int lastIdOf(const std::vector<Sent>& sent) {
    int last = 0;
    for (const Sent& s : sent)
        if (s.answer.status == 201)
            last = std::max(last, s.answer.body["id"].get<int>());
    return last;
}

// Uploads runs `first`.. on `threads` clients at once, each under a name of its own, until
// `stop` says so or `count` are sent.
std::vector<Sent> load(const BoardServer& server, int first, int count, int threads,
                       const std::function<bool(int answered)>& stop) {
    std::vector<Sent> sent(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sent[static_cast<size_t>(i)].recording = shortRun(first + i);
        sent[static_cast<size_t>(i)].name = "Load" + std::to_string(first + i);
    }
    std::atomic<int> next{0}, answered{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t)
        clients.emplace_back([&] {
            for (int i; (i = next++) < count && !stop(answered);) {
                Sent& s = sent[static_cast<size_t>(i)];
                s.answer = upload(server, s.recording, s.name);
                if (s.answer.status == 201)
                    ++answered;
            }
        });
    for (std::thread& c : clients)
        c.join();
    return sent;
}

TEST(Faults, KilledOutrightInTheMiddleOfUploadsItLosesNothingItAnswered) {
    std::string database = freshDatabase(scratchFolder());
    for (int i = 0; i < 40; ++i)
        shortRun(100 + i); // made before the load, so that the load is the board's
    std::vector<Sent> sent;
    {
        BoardServer server(database, {"--workers", "4"});
        std::once_flag killed;
        sent = load(server, 100, 40, 6, [&server, &killed](int answered) {
            if (answered >= 12)
                std::call_once(killed, [&server] { server.kill(); });
            return false;
        });
    }
    int answered = 0, unanswered = 0;
    for (const Sent& s : sent)
        (s.answer.status == 201 ? answered : unanswered) += 1;
    EXPECT_GE(answered, 12);
    EXPECT_GE(unanswered, 1);
    BoardServer again(database);
    expectWhole(again, sent, lastIdOf(sent));
    std::string out;
    EXPECT_EQ(admin(database, "check", &out), 0) << out;
}

TEST(Faults, PostgresStoppedAndStartedMeansComeBackLaterThenServingAgain) {
    if (!onPostgres())
        GTEST_SKIP() << "for the PostgreSQL run";
    std::string database = freshDatabase(scratchFolder());
    std::string control = "bash '" + std::string(ZARVOK_SOURCE_DIR) + "/tests/board/postgres.sh' ";
    for (int i = 0; i < 30; ++i)
        shortRun(200 + i);
    BoardServer server(database, {"--workers", "4"});
    std::atomic<bool> stopped{false};
    std::once_flag begun;
    std::thread outage;
    std::vector<Sent> sent = load(server, 200, 30, 4, [&](int answered) {
        if (answered >= 5)
            std::call_once(begun, [&] {
                outage = std::thread([&] {
                    EXPECT_EQ(std::system((control + "stop").c_str()), 0);
                    stopped = true;
                    std::this_thread::sleep_for(std::chrono::seconds(3));
                    EXPECT_EQ(std::system((control + "start").c_str()), 0);
                });
            });
        return false;
    });
    if (outage.joinable())
        outage.join();
    ASSERT_TRUE(stopped);
    int comeBack = 0;
    for (Sent& s : sent) {
        if (s.answer.status == 503) {
            ++comeBack;
            EXPECT_NE(s.answer.headers.find("Retry-After"), s.answer.headers.end());
        }
        // What was not taken is sent again, as a client told to come back does.
        for (auto until = Clock::now() + std::chrono::seconds(60);
             s.answer.status != 201 && s.answer.status != 409 && Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            s.answer = upload(server, s.recording, s.name);
        }
        EXPECT_TRUE(s.answer.status == 201 || s.answer.status == 409) << s.answer.raw;
    }
    EXPECT_GE(comeBack, 1) << "the load never met the outage";
    EXPECT_EQ(get(server, "/api/health").status, 200);
    // Nothing lost: every run sent is on the board, under its name.
    for (const Sent& s : sent) {
        Answer player = get(server, "/api/players/" + s.name);
        ASSERT_EQ(player.status, 200) << s.name;
        EXPECT_EQ(player.body["runs"].size(), 1u);
    }
    expectWhole(server, sent, lastIdOf(sent));
}

TEST(Faults, AFullFolderIsSaidClearlyAndTheDatabaseStaysWhole) {
    const char* full = std::getenv("ZARVOK_BOARD_TEST_FULL_FOLDER");
    if (!full || onPostgres())
        GTEST_SKIP() << "for the run on a small file system (ZARVOK_BOARD_TEST_FULL_FOLDER)";
    std::string database = std::string(full) + "/board";
    std::vector<Sent> sent;
    {
        BoardServer server(database);
        Answer last;
        for (int i = 0; i < 400 && last.status != 503; ++i) {
            Sent s{shortRun(300 + i), "Full" + std::to_string(i), {}};
            s.answer = last = upload(server, s.recording, s.name);
            sent.push_back(s);
        }
        ASSERT_EQ(last.status, 503) << "the folder never filled";
        EXPECT_NE(last.raw.find("disk is full"), std::string::npos) << last.raw;
        EXPECT_NE(server.log().find("disk is full"), std::string::npos);
        // Reading goes on.
        EXPECT_EQ(get(server, "/api/boards/easy/all").status, 200);
        EXPECT_EQ(get(server, "/api/players/Full0").status, 200);
    }
    std::string out;
    EXPECT_EQ(admin(database, "check", &out), 0) << out;
    EXPECT_EQ(out, "ok\n");
    BoardServer again(database);
    expectWhole(again, sent, lastIdOf(sent));
}

} // namespace
