// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A look over the runs the page keeps, as the runs worker makes it: each run replayed once and
// then known from the cache the page kept, whatever that cache and the runs' names hold; the
// table and the runs it does not keep, as JSON for the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/web/runs/look.h"

namespace {

using machine::results::RecordingState;
using machine::results::Report;

// A replay that proves a lost EASY game of the score the bytes spell ("-" for none), or refuses
// "bad" bytes.
struct CountedReplay {
    int replays = 0;
    Report operator()(std::vector<uint8_t> bytes) {
        ++replays;
        std::string text(bytes.begin(), bytes.end());
        Report r;
        if (text == "bad") {
            r.state = RecordingState::Damaged;
            r.byte = 7;
            r.note = "a chunk's checksum does not match";
            return r;
        }
        r.state = RecordingState::Whole;
        if (text == "-")
            return r;
        machine::results::Game g;
        g.score = static_cast<unsigned>(std::stoul(text));
        g.levelReached = 2;
        g.startedAt = 3000000;
        g.endedAt = 65500000;
        g.ending = machine::results::Ending::Lost;
        r.games.push_back(g);
        return r;
    }
};

struct Stored {
    std::string name, bytes;
};

struct Found {
    std::string json, cache;
    bool changed;
};

Found look(CountedReplay& replay, const std::string& cache, const std::vector<Stored>& runs) {
    machine::web::RunsLook l(cache, [&replay](std::vector<uint8_t> b) { return replay(b); });
    for (const Stored& run : runs)
        l.add(run.name, std::vector<uint8_t>(run.bytes.begin(), run.bytes.end()));
    return {l.json(), l.cacheText(), l.cacheChanged()};
}

const std::string kNoTable = "[{\"difficulty\": \"EASY\", \"entries\": []}, "
                             "{\"difficulty\": \"AVERAGE\", \"entries\": []}, "
                             "{\"difficulty\": \"HARD\", \"entries\": []}, "
                             "{\"difficulty\": \"INSANE\", \"entries\": []}]";

} // namespace

TEST(PageRunsLookTest, EachRunIsReplayedOnceThenKnownFromTheCache) {
    const std::vector<Stored> runs = {{"run-20270104-134512-0.zrec", "120"},
                                      {"run-20270104-134512-1.zrec", "450"}};
    CountedReplay replay;
    Found first = look(replay, "", runs);
    EXPECT_EQ(replay.replays, 2);
    EXPECT_TRUE(first.changed);
    const std::string entries =
        "{\"run\": \"run-20270104-134512-1.zrec\", \"game_of_run\": 0, \"date\": 1799070315, "
        "\"game\": {\"difficulty\": \"EASY\", \"starting_level\": 1, \"level_reached\": 2, "
        "\"score\": 450, \"rings\": 0, \"start_ms\": 3000, \"end_ms\": 65500, \"length_ms\": "
        "62500, \"ending\": \"lost\"}}, "
        "{\"run\": \"run-20270104-134512-0.zrec\", \"game_of_run\": 0, \"date\": 1799070315, "
        "\"game\": {\"difficulty\": \"EASY\", \"starting_level\": 1, \"level_reached\": 2, "
        "\"score\": 120, \"rings\": 0, \"start_ms\": 3000, \"end_ms\": 65500, \"length_ms\": "
        "62500, \"ending\": \"lost\"}}";
    EXPECT_EQ(first.json, "{\"best\": [{\"difficulty\": \"EASY\", \"entries\": [" + entries +
                              "]}, {\"difficulty\": \"AVERAGE\", \"entries\": []}, "
                              "{\"difficulty\": \"HARD\", \"entries\": []}, "
                              "{\"difficulty\": \"INSANE\", \"entries\": []}], "
                              "\"not_kept\": [], \"warnings\": []}");

    Found again = look(replay, first.cache, runs);
    EXPECT_EQ(replay.replays, 2) << "both known from the cache";
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.json, first.json);

    // The page's live run, kept again with a better game: replayed, never taken from the cache.
    Found grown = look(replay, first.cache, {runs[0], {"run-20270104-134512-1.zrec", "9990"}});
    EXPECT_EQ(replay.replays, 3);
    EXPECT_TRUE(grown.changed);
    EXPECT_NE(grown.json.find("\"score\": 9990"), std::string::npos);
    EXPECT_EQ(grown.json.find("\"score\": 450"), std::string::npos);
}

// What the page's storage may hold besides what the worker wrote there: a cache of any text, runs
// of other names, runs that prove nothing.
TEST(PageRunsLookTest, WhateverIsStoredGivesATableOfReplaysAlone) {
    const std::string head = "zarvok results 2\n";
    const struct {
        const char* what;
        std::string cache;
        std::vector<Stored> runs;
        int replays;
        std::string notKept, warnings;
        bool inTable; // the run holding "700" is in the table
    } cases[] = {
        {"a cache of no known text",
         "garbage\n\x01\xff",
         {{"run-20270101-000000-0.zrec", "700"}},
         1,
         "[]",
         "[]",
         true},
        {"a cache line claiming a game for other bytes",
         head + "00000000 3 1 1 3 9 99990 17 0 60000000 0\n",
         {{"run-20270101-000000-0.zrec", "700"}},
         1,
         "[]",
         "[]",
         true},
        {"a cache whose last line was cut",
         head + "d0d0d0d0 3 1 1",
         {{"run-20270101-000000-0.zrec", "700"}},
         1,
         "[]",
         "[]",
         true},
        {"names that are no run's",
         "",
         {{"notes.txt", "700"},
          {"run-20270101-000000-0", "700"},
          {"", "700"},
          {"run-20271301-000000-0.zrec", "700"}},
         0,
         "[]",
         "[]",
         false},
        {"a damaged run: left out with a warning, and removed",
         "",
         {{"run-20270101-000000-0.zrec", "bad"}, {"run-20270102-000000-0.zrec", "700"}},
         2,
         "[\"run-20270101-000000-0.zrec\"]",
         "[\"the run run-20270101-000000-0.zrec is left out: damaged at byte 7: a chunk's "
         "checksum does not match\"]",
         true},
        {"a run with no game: not kept, and no warning",
         "",
         {{"run-20270101-000000-0.zrec", "-"}},
         1,
         "[\"run-20270101-000000-0.zrec\"]",
         "[]",
         false},
    };
    for (const auto& c : cases) {
        CountedReplay replay;
        Found found = look(replay, c.cache, c.runs);
        EXPECT_EQ(replay.replays, c.replays) << c.what;
        EXPECT_NE(found.json.find("\"not_kept\": " + c.notKept), std::string::npos)
            << c.what << ": " << found.json;
        EXPECT_NE(found.json.find("\"warnings\": " + c.warnings), std::string::npos)
            << c.what << ": " << found.json;
        EXPECT_EQ(found.json.find("\"score\": 700") != std::string::npos, c.inTable) << c.what;
        if (!c.inTable) {
            EXPECT_EQ(found.json.find(kNoTable), 9u) << c.what;
        }
    }
}
