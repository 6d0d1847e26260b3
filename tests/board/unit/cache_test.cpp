// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The board pages kept in memory: the cache's bound and when it forgets; each database's watch
// hearing of the changes another handle commits (a server of its own, the keeper); and a board
// served in this process on a clock the test sets, across the turn of a week and of a month.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "board/http/answer_cache.h"
#include "board/http/http_server.h"
#include "board/http/site.h"
#include "board/service/board_service.h"
#include "board/service/secrets.h"
#include "board/storage/storage.h"
#include "board/verify/pool.h"
#include "board_server.h"

namespace {

using namespace board;
using Clock = std::chrono::steady_clock;
using http::AnswerCache;
using http::KeptAnswer;

KeptAnswer answerOf(size_t bytes) {
    return {{{"Content-Type", "application/json"}}, std::string(bytes, 'x')};
}

// What one answer of `body` bytes under a key of `key` bytes costs, as the bound counts it.
size_t costOf(size_t key, size_t body) {
    return AnswerCache::kEntryBytes + 2 * key + body + std::string("Content-Type").size() +
           std::string("application/json").size();
}

TEST(AnswerCache, HoldsNoMoreThanItsBoundAndDropsTheLeastRecentlyGivenFirst) {
    AnswerCache cache(3 * costOf(1, 1000));
    for (const char* key : {"a", "b", "c"})
        EXPECT_TRUE(cache.keep(key, 1, 0, answerOf(1000)));
    EXPECT_EQ(cache.answers(), 3u);
    ASSERT_TRUE(cache.find("a", 1, 0)); // "b" is now the least recently given
    EXPECT_TRUE(cache.keep("d", 1, 0, answerOf(1000)));
    EXPECT_EQ(cache.answers(), 3u);
    EXPECT_LE(cache.bytes(), 3 * costOf(1, 1000));
    EXPECT_FALSE(cache.find("b", 1, 0));
    for (const char* key : {"a", "c", "d"})
        EXPECT_TRUE(cache.find(key, 1, 0)) << key;
    // One that takes the room of two pushes out two; one larger than the bound is not kept.
    EXPECT_TRUE(cache.keep("e", 1, 0, answerOf(1000 + costOf(1, 1000))));
    EXPECT_EQ(cache.answers(), 2u);
    EXPECT_LE(cache.bytes(), 3 * costOf(1, 1000));
    EXPECT_FALSE(cache.keep("f", 1, 0, answerOf(3 * costOf(1, 1000))));
    EXPECT_FALSE(cache.find("f", 1, 0));
    // Kept again under its key, an answer takes the old one's place.
    EXPECT_TRUE(cache.keep("e", 1, 0, answerOf(10)));
    EXPECT_EQ(cache.find("e", 1, 0)->body.size(), 10u);
    EXPECT_EQ(cache.bytes(), costOf(1, 10) + costOf(1, 1000));
}

TEST(AnswerCache, AChangeHeardOfEndsEveryAnswerMadeBeforeIt) {
    AnswerCache cache(1 << 20);
    ASSERT_FALSE(cache.find("a", 5, 0));
    ASSERT_TRUE(cache.keep("a", 5, 100, answerOf(10)));
    ASSERT_TRUE(cache.keep("b", 5, 100, answerOf(10)));
    ASSERT_TRUE(cache.find("a", 5, 0));
    // A reader that took its count before the change: nothing for it, and nothing kept from it.
    EXPECT_FALSE(cache.find("a", 4, 0));
    EXPECT_FALSE(cache.keep("c", 4, 100, answerOf(10)));
    EXPECT_TRUE(cache.find("a", 5, 0));
    // The next count: everything goes, memory too.
    EXPECT_FALSE(cache.find("b", 6, 0));
    EXPECT_EQ(cache.answers(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_FALSE(cache.find("a", 6, 0));
    // What was made at the old count and comes late is not kept.
    EXPECT_FALSE(cache.keep("a", 5, 100, answerOf(10)));
    EXPECT_FALSE(cache.find("a", 6, 0));
    // Made too long ago for the asker: not given, and gone.
    ASSERT_TRUE(cache.keep("a", 6, 100, answerOf(10)));
    EXPECT_TRUE(cache.find("a", 6, 100));
    EXPECT_FALSE(cache.find("a", 6, 101));
    EXPECT_EQ(cache.answers(), 0u);
}

NewRun runOf(const std::string& name, UnixMillis at, unsigned score) {
    NewRun r;
    r.name = name;
    r.nameKey = name;
    for (char& c : r.nameKey)
        c = static_cast<char>(std::tolower(c));
    r.claim = true;
    r.secretHash = secretHash(name + "-secret");
    std::string bytes = "recording of " + name + " " + std::to_string(at);
    r.recording.assign(bytes.begin(), bytes.end());
    r.recordingHash = recordingHash(bytes);
    r.version = "1.0.0";
    r.lengthMicros = 60000000;
    r.uploadedAt = at;
    StoredGame g;
    g.number = 1;
    g.score = score;
    g.levelReached = 2;
    g.startedMicros = 1000000;
    g.endedMicros = 2000000;
    r.games = {g};
    return r;
}

// The watch's count, once it has one and it is other than `than` (PostgreSQL's watch hears a
// moment late, and listens only a moment after it begins); nothing after ten seconds.
std::optional<uint64_t> countOtherThan(ChangeWatch& watch, std::optional<uint64_t> than) {
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
        std::optional<uint64_t> now = watch.changes();
        if (now && now != than)
            return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST(Watch, HearsOfEveryChangeAnotherHandleCommitsToTheBoards) {
    std::string location = freshDatabase(scratchFolder());
    std::unique_ptr<Storage> mine = openStorage(location, 2), theirs = openStorage(location, 1);
    std::unique_ptr<ChangeWatch> watch = mine->watchChanges();
    EXPECT_EQ(watch->hearsLate(), onPostgres());
    std::optional<uint64_t> before = countOtherThan(*watch, std::nullopt);
    ASSERT_TRUE(before) << "the watch never listened";
    if (!onPostgres()) {
        EXPECT_EQ(watch->changes(), before) << "nothing changed";
    }

    AddResult added = theirs->addRun(runOf("Ada", 1800000000000, 10));
    ASSERT_EQ(added.outcome, AddOutcome::Added);
    std::optional<uint64_t> uploaded = countOtherThan(*watch, before);
    ASSERT_TRUE(uploaded) << "an upload went unheard";
    if (!onPostgres()) {
        EXPECT_EQ(watch->changes(), uploaded); // once, for one commit
    }

    ASSERT_TRUE(theirs->setHidden(added.runId, true));
    std::optional<uint64_t> hidden = countOtherThan(*watch, uploaded);
    ASSERT_TRUE(hidden) << "the keeper's hide went unheard";
    EXPECT_GT(*hidden, *uploaded);
}

// The board in this process, its site on a free port of 127.0.0.1, on a clock the test sets;
// its runs stored straight into its storage, as another server would.
class ClockedBoard {
  public:
    explicit ClockedBoard(UnixMillis at)
        : clock_(at), storage_(openStorage(freshDatabase(scratchFolder()), 4)),
          pool_(verify::PoolOptions{"", "", 0, 1, 1000, 0, 1 << 20}), // verifies nothing here
          service_(*storage_, pool_, options()), site_(service_, siteOptions()),
          server_(site_.handling(), http::ServerLimits{}) {
        std::string problem;
        if (!server_.listen("127.0.0.1", 0, problem))
            throw std::runtime_error("cannot listen: " + problem);
        serving_ = std::thread([this] { server_.run(); });
    }
    ~ClockedBoard() {
        server_.stop();
        serving_.join();
    }

    void set(UnixMillis at) { clock_ = at; }
    Storage& storage() { return *storage_; }

    httplib::Result get(const std::string& path) {
        httplib::Client c("127.0.0.1", server_.port());
        c.set_read_timeout(30);
        return c.Get(path.c_str());
    }
    // The page, once it is answered from memory (PostgreSQL's watch listens a moment after the
    // first question); a failed result after ten seconds.
    httplib::Result kept(const std::string& path) {
        for (auto until = Clock::now() + std::chrono::seconds(10);;) {
            httplib::Result r = get(path);
            if (!r || r->get_header_value("Cache-Status").find("hit") != std::string::npos ||
                Clock::now() > until)
                return r;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

  private:
    ServiceOptions options() {
        ServiceOptions o;
        o.version = "1.0.0";
        o.longestUpload = 1 << 20;
        o.now = [this] { return clock_.load(); };
        return o;
    }
    static http::SiteOptions siteOptions() {
        http::SiteOptions o;
        o.accessLog = false;
        o.boardCache = 1 << 20;
        o.boardCacheMillis = 60000; // PostgreSQL's too: a change here is seen by the clock only
        return o;
    }

    std::atomic<UnixMillis> clock_;
    std::unique_ptr<Storage> storage_;
    verify::Pool pool_;
    BoardService service_;
    http::Site site_;
    http::HttpServer server_;
    std::thread serving_;
};

bool hit(const httplib::Result& r) {
    return r->get_header_value("Cache-Status") == "zarvok-board; hit";
}

constexpr UnixMillis kDay = 86400000;

TEST(ClockedBoard, AtTheTurnOfAWeekOrAMonthItsBoardBeginsAgain) {
    // Monday 2027-01-11, a week's first day in the middle of a month; Thursday 2027-04-01, a
    // month's first day in the middle of a week.
    struct Turn {
        const char* name;
        UnixMillis at;
        const char* turning;
        const char* staying;
        const char* since;
    } turns[] = {{"week", 20829 * kDay, "week", "month", "2027-01-11T00:00:00Z"},
                 {"month", 20909 * kDay, "month", "week", "2027-04-01T00:00:00Z"}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        ClockedBoard board(turn.at - 1000);
        ASSERT_EQ(board.storage().addRun(runOf("Janus", turn.at - 2000, 77)).outcome,
                  AddOutcome::Added);
        std::string json = std::string("/api/boards/easy/") + turn.turning;
        std::string html = std::string("/boards/easy/") + turn.turning;
        httplib::Result before = board.kept(json);
        ASSERT_TRUE(before && hit(before)) << "never kept";
        nlohmann::json shown = nlohmann::json::parse(before->body);
        ASSERT_EQ(shown["entries"].size(), 1u);
        EXPECT_EQ(shown["entries"][0]["player"], "Janus");
        httplib::Result page = board.kept(html);
        ASSERT_TRUE(page && hit(page));
        EXPECT_NE(page->body.find("Janus"), std::string::npos);
        ASSERT_TRUE(board.kept(std::string("/api/boards/easy/") + turn.staying));

        board.set(turn.at); // midnight, UTC: nothing else changed
        httplib::Result after = board.get(json);
        ASSERT_TRUE(after);
        EXPECT_FALSE(hit(after));
        nlohmann::json turned = nlohmann::json::parse(after->body);
        EXPECT_TRUE(turned["entries"].empty()) << after->body;
        EXPECT_EQ(turned["since"], turn.since);
        page = board.get(html);
        ASSERT_TRUE(page);
        EXPECT_FALSE(hit(page));
        EXPECT_EQ(page->body.find("Janus"), std::string::npos);
        EXPECT_NE(page->body.find("No game on this board yet"), std::string::npos);
        EXPECT_NE(page->body.find(turn.since), std::string::npos);
        for (const char* period : {turn.staying, "all"}) {
            httplib::Result still = board.get(std::string("/api/boards/easy/") + period);
            ASSERT_TRUE(still);
            EXPECT_EQ(nlohmann::json::parse(still->body)["entries"].size(), 1u) << period;
        }
    }
}

} // namespace
