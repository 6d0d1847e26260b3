// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The runs folder: names, the cache of replays, runs left out, runs being written, and the cache
// file read back whatever it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/os/files.h"
#include "machine/picture/crc32.h"
#include "machine/runs/keeper.h"
#include "machine/runs/results_cache.h"
#include "machine/runs/store.h"
#include "scratch_directory.h"

namespace {

using machine::results::RecordingState;
using machine::results::Report;
namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // test loads the folder.
    std::ofstream(fs::u8path(path), std::ios::binary) << bytes;
}

// Each test gets its own folder and a replay count starting at 0, so neither files nor cached
// results pass between tests.
class RunsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = scratch.make("zarvok-runs"); }
    void TearDown() override { scratch.remove(); }

    // A replay that proves a game of the score the bytes spell, or refuses "bad" bytes.
    Report replay(std::vector<uint8_t> bytes) {
        // Counted before the bytes are judged, so a refused run counts as a replay too.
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
        machine::results::Game g;
        // std::stoul throws on text that does not start with a number, so a run file must hold
        // decimal digits or "bad".
        g.score = static_cast<unsigned>(std::stoul(text));
        g.levelReached = 1;
        g.ending = machine::results::Ending::Lost;
        r.games.push_back(g);
        return r;
    }
    std::vector<machine::runs::Run> load(const machine::runs::Store& store,
                                         std::vector<std::string>& warnings) {
        return store.load([this](std::vector<uint8_t> b) { return replay(std::move(b)); },
                          warnings);
    }

    ScratchDirectory scratch;
    std::string dir;
    int replays = 0;
};

TEST_F(RunsFolderTest, NamesSayWhenARunBegan) {
    int64_t began = 0;
    EXPECT_TRUE(machine::runs::runName("run-20270104-134512-0.zrec", began));
    // The name is read as UTC: 20822 days to 2027-01-04 make 1799020800 seconds, and 13:45:12 adds
    // 49512.
    EXPECT_EQ(began, 1799070312);
    EXPECT_TRUE(machine::runs::runName("run-19700101-000000-99.zrec", began));
    EXPECT_EQ(began, 0);
    // In turn: no counter, month 13, a letter in the day, another prefix, an ending after .zrec,
    // and a negative counter.
    for (const char* name :
         {"run-20270104-134512.zrec", "run-20271304-134512-0.zrec", "run-2027010a-134512-0.zrec",
          "zarvok-000.zrec", "run-20270104-134512-0.zrec.part", "run-20270104-134512--1.zrec"})
        EXPECT_FALSE(machine::runs::runName(name, began)) << name;

    machine::runs::Store store(dir + "/runs");
    std::string first, second, error;
    // Both runs begin in the same second, so only the counter at the end of the name can part
    // them; a is created before b, so it gets 0.
    int a = store.create(1799070312, first, error), b = store.create(1799070312, second, error);
    ASSERT_GE(a, 0) << error;
    ASSERT_GE(b, 0) << error;
    EXPECT_EQ(first, "run-20270104-134512-0.zrec");
    EXPECT_EQ(second, "run-20270104-134512-1.zrec") << "never over another run";
    machine::os::close(a);
    machine::os::close(b);
}

TEST_F(RunsFolderTest, EachRunIsReplayedOnceUntilItChanges) {
    machine::runs::Store store(dir);
    writeFile(store.path("run-20270101-000000-0.zrec"), "120");
    writeFile(store.path("run-20270102-000000-0.zrec"), "bad");
    writeFile(store.path("notes.txt"), "not a run");
    std::vector<std::string> warnings;
    auto runs = load(store, warnings);
    // The text file is passed over without a replay, while the damaged run costs one like the good
    // one.
    EXPECT_EQ(replays, 2);
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "the run run-20270102-000000-0.zrec is left out: damaged at byte 7: "
                           "a chunk's checksum does not match");

    warnings.clear();
    runs = load(store, warnings);
    EXPECT_EQ(replays, 2) << "both known from the cache";
    EXPECT_TRUE(warnings.empty()) << "said once";
    // The damaged run is still listed, with no games, so a caller must not take a listed run to
    // have one.
    for (const auto& run : runs)
        EXPECT_EQ(run.games.size(), run.name == "run-20270101-000000-0.zrec" ? 1u : 0u);

    // The new text is as long as the old, so a changed size cannot be what gives the edit away.
    writeFile(store.path("run-20270101-000000-0.zrec"), "340"); // edited by hand
    runs = load(store, warnings);
    EXPECT_EQ(replays, 3);
    for (const auto& run : runs) {
        if (!run.games.empty()) {
            EXPECT_EQ(run.games[0].score, 340u) << "the replay's word, not the cache's";
        }
    }
}

TEST_F(RunsFolderTest, ARunBeingWrittenIsLeftAlone) {
    machine::runs::Store store(dir);
    std::string name, error;
    int fd = store.create(1799070312, name, error);
    ASSERT_GE(fd, 0) << error;
    const uint8_t bytes[] = {'5', '0'};
    ASSERT_EQ(machine::os::writeSome(fd, bytes, 2), 2);
    std::vector<std::string> warnings;
    machine::runs::Table none;
    EXPECT_TRUE(load(store, warnings).empty());
    // The run is handed over with no games and an empty table, so only its still open descriptor
    // keeps it from being removed.
    store.prune({{name, 0, {}}}, none);
    EXPECT_TRUE(fs::exists(fs::u8path(store.path(name)))) << "not removed while written";
    machine::os::close(fd);
    auto runs = load(store, warnings);
    ASSERT_EQ(runs.size(), 1u);
    store.prune({{name, 0, {}}}, none);
    EXPECT_FALSE(fs::exists(fs::u8path(store.path(name)))) << "a run with no game is not kept";
}

TEST_F(RunsFolderTest, AKeptRunEntersTheTableByItsReplay) {
    machine::runs::Store store(dir);
    // Only the last digit of the second varies, so the eleventh and twelfth runs move on to day 02
    // to keep their names distinct.
    for (int i = 0; i < 12; ++i) // twelve lost EASY games of 100 to 1200
        writeFile(store.path("run-2026010" + std::to_string(1 + i / 10) + "-00000" +
                             std::to_string(i % 10) + "-0.zrec"),
                  std::to_string(100 * (i + 1)));
    auto replay = [this](std::vector<uint8_t> b) { return this->replay(std::move(b)); };
    machine::runs::Keeper keeper(store, replay, 1799070312);
    ASSERT_TRUE(keeper.keeping());
    EXPECT_EQ(keeper.table().of(machine::results::Difficulty::Easy).size(), 10u);
    machine::results::Game g;
    g.levelReached = 1;
    g.ending = machine::results::Ending::Lost;
    g.score = 650;
    // Six scores, 1200, 1100, 1000, 900, 800 and 700, beat 650, which makes it seventh.
    EXPECT_EQ(keeper.placeOf(g), 7) << "below 1200..700";
    g.score = 50;
    // The ten places end at 300, so 50 gets none, which is told as 0.
    EXPECT_EQ(keeper.placeOf(g), 0);
    const std::string bytes = "650";
    keeper.write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // The table takes the new run from a replay of the bytes written, "650", and not from the game
    // asked about above, whose score is 50 by now.
    keeper.finish(replay);
    EXPECT_EQ(keeper.table().placeOf(keeper.runName(), 0, machine::results::Difficulty::Easy), 7);
    // The thirteen runs are all among the latest twenty: none goes (which go is the table's
    // test).
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::u8path(dir)))
        files += entry.path().extension() == ".zrec";
    EXPECT_EQ(files, 13);
}

TEST(ResultsCacheTest, ReadsBackWhatItWritesAndNothingElse) {
    machine::runs::ResultsCache cache;
    machine::results::Game g;
    g.difficulty = machine::results::Difficulty::Insane;
    g.levelReached = 9;
    g.score = 12340;
    g.rings = 17;
    g.startedAt = 5000000;
    g.endedAt = 95000000;
    g.ending = machine::results::Ending::Ended;
    cache[{0xdeadbeef, 12345}] = {true, {g, g}};
    // A refused run is cached as well, with false and no games, so that it need not be replayed at
    // the next load.
    cache[{1, 2}] = {false, {}};
    std::string text = machine::runs::cacheText(cache);
    auto back = machine::runs::parseCache(text);
    ASSERT_EQ(back.size(), 2u);
    // Comparing the texts covers every field that is written, for both games and the refused
    // entry.
    EXPECT_EQ(machine::runs::cacheText(back), text);

    const std::string head = "zarvok results 2\n";
    // A line holds the key's two numbers, the first in hex, then 1 or 0 for whole or refused, the
    // count of games, and seven numbers for each game: difficulty, level, score, rings, start, end
    // and ending.
    const struct {
        const char* line;
        size_t entries;
    } lines[] = {
        {"deadbeef 12345 1 1 3 9 12340 17 5000000 95000000 1\n", 1},
        {"deadbeef 12345 1 1 3 9 12340 17 5000000 95000000 1", 0},    // cut short
        {"deadbeef 12345 1 2 3 9 12340 17 5000000 95000000 1\n", 0},  // a game missing
        {"deadbeef 12345 1 1 4 9 12340 17 5000000 95000000 1\n", 0},  // no such difficulty
        {"deadbeef 12345 1 1 3 11 12340 17 5000000 95000000 1\n", 0}, // level 11
        {"deadbeef 12345 1 1 3 9 12340 17 95000000 5000000 1\n", 0},  // ends before it began
        {"deadbeef 12345 1 1 3 9 12340 17 5000000 95000000 3\n", 0},  // no such ending
        {"deadbeef 12345 2 0\n", 0},
        {"DEADBEEF 12345 1 0\n", 0},
        {"deadbeef -1 1 0\n", 0},
        {"deadbeef 99999999999999999999999 1 0\n", 0},
        {"deadbeef 12345 1 0 \n", 0},
        {"deadbeef  12345 1 0\n", 0},
        {"deadbeef 12345 1 0 junk\n", 0},
        {"\n", 0},
    };
    for (const auto& l : lines)
        EXPECT_EQ(machine::runs::parseCache(head + l.line).size(), l.entries) << l.line;
    // Under another first line even the entry accepted above is dropped.
    EXPECT_TRUE(
        machine::runs::parseCache("zarvok results 1\n" + std::string(lines[0].line)).empty());
}

// Every chunk of a recording ends with the CRC-32 of what it holds, so two runs alike but for
// what their chunks hold have the same CRC-32 of the whole file: the cache must tell them apart.
TEST(ResultsCacheTest, RunsAlikeButForWhatTheirChunksHoldAreEachProven) {
    // Appends the CRC-32 low byte first, the order in which the CRC-32 of data and checksum
    // together comes out the same whatever the data.
    auto run = [](const std::string& score) {
        std::vector<uint8_t> bytes(score.begin(), score.end());
        uint32_t crc = machine::crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
        return bytes;
    };
    std::vector<uint8_t> a = run("450"), b = run("990");
    // The test rests on this: both runs are seven bytes long with equal checksums, so a key of
    // whole-file CRC-32 and size would give "b" the 450 of "a".
    ASSERT_EQ(machine::crc32(a.data(), a.size()), machine::crc32(b.data(), b.size()));

    int replays = 0;
    machine::runs::Replay replay = [&replays](std::vector<uint8_t> bytes) {
        ++replays;
        Report r;
        r.state = RecordingState::Whole;
        machine::results::Game g;
        // Only the first three bytes are the score; the other four are the checksum.
        g.score = static_cast<unsigned>(std::stoul(std::string(bytes.begin(), bytes.begin() + 3)));
        g.levelReached = 1;
        r.games.push_back(g);
        return r;
    };
    std::vector<std::string> warnings;
    machine::runs::Proofs first({});
    EXPECT_EQ(first.prove("a", a, replay, warnings).at(0).score, 450u);
    EXPECT_EQ(first.prove("b", b, replay, warnings).at(0).score, 990u);
    EXPECT_EQ(replays, 2);

    // The proofs pass through the cache's text, and are then asked for in the opposite order, so
    // an answer must come from the bytes and not from its position.
    machine::runs::Proofs again(
        machine::runs::parseCache(machine::runs::cacheText(first.proven())));
    EXPECT_EQ(again.prove("b", b, replay, warnings).at(0).score, 990u);
    EXPECT_EQ(again.prove("a", a, replay, warnings).at(0).score, 450u);
    EXPECT_EQ(replays, 2);
    EXPECT_TRUE(warnings.empty());
}

} // namespace
