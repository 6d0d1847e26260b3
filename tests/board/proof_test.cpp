// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// What the board keeps is what a recording proves: every recording the tests make (the
// fuzzers' seeds and findings, the real window's, the libretro core's, the browser's, and runs
// made here), uploaded, gets the games `zarvok --results` gives it, or is refused when those
// results do not vouch for it; and a good run changed anywhere, cut, or of another version is
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "board/service/secrets.h"
#include "board_server.h"
#include "crafted.h"
#include "machine/version.h"
#include "made_runs.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;

// `zarvok --results FILE --json`, in the directory of the game's data files.
json resultsOf(const std::string& path) {
    std::string command = "cd '" + std::string(ZARVOK_DATA_DIR) + "' && '" + ZARVOK_PROGRAM +
                          "' --results '" + path + "' --json 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    // The game's own farewell comes first on standard output: the report is the last line.
    size_t last = out.rfind("\n{");
    return json::parse(last == std::string::npos ? out : out.substr(last + 1), nullptr, false);
}

std::vector<std::string> testRecordings() {
    std::vector<std::string> found;
    std::string source = ZARVOK_SOURCE_DIR, binary = ZARVOK_DATA_DIR;
    for (const std::string& dir :
         {source + "/fuzz/corpus/recording", source + "/fuzz/regressions/recording",
          binary + "/e2e-recording", binary + "/libretro-scratch",
          source + "/build-web/e2e-recordings"}) {
        std::error_code e;
        for (const fs::directory_entry& f : fs::directory_iterator(dir, e))
            if (f.is_regular_file() &&
                (dir.find("fuzz") != std::string::npos || f.path().extension() == ".zrec"))
                found.push_back(f.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool vouchedFor(const json& results) {
    if (results["recording"]["state"] != "whole" || results["version"] != machine::programVersion())
        return false;
    for (const json& g : results["games"])
        if (g["ending"] != "cut off")
            return true;
    return false;
}

class Proof : public ::testing::Test {
  protected:
    std::string database = freshDatabase(scratchFolder());
};

TEST_F(Proof, EveryRecordingOfTheTestsGetsTheGamesItsResultsGive) {
    BoardServer server(database);
    std::vector<std::string> files = testRecordings();
    // Runs made here too, of every difficulty, short and long, so that the test never rests on
    // what other tests happened to leave.
    std::string made = scratchFolder() + "/made-" + std::to_string(getpid());
    fs::create_directories(made);
    for (int n = 0; n < 6; ++n) {
        std::string path = made + "/" + std::to_string(n) + ".zrec";
        std::ofstream(path, std::ios::binary) << shortRun(80 + n);
        files.push_back(path);
    }
    RunPlan many;
    many.levels = {1, 3, 5, 7};
    many.longestGameMicros = 20000000;
    std::ofstream(made + "/many.zrec", std::ios::binary) << madeRun(many);
    files.push_back(made + "/many.zrec");

    std::set<board::Hash> seen;
    int taken = 0, refused = 0, player = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::string bytes = readBytes(file);
        if (bytes.empty() || !seen.insert(board::recordingHash(bytes)).second)
            continue;
        json results = resultsOf(file);
        ASSERT_TRUE(results.is_object());
        std::string name = "Proof" + std::to_string(++player);
        Answer a = upload(server, bytes, name);
        if (!vouchedFor(results)) {
            EXPECT_EQ(a.status, 422) << a.raw;
            EXPECT_EQ(get(server, "/api/players/" + name).status, 404);
            ++refused;
            continue;
        }
        ASSERT_EQ(a.status, 201) << a.raw;
        ++taken;
        EXPECT_EQ(a.body["length_ms"], results["length_ms"]);
        ASSERT_EQ(a.body["games"].size(), results["games"].size());
        for (size_t i = 0; i < results["games"].size(); ++i)
            for (const char* field : {"difficulty", "starting_level", "level_reached", "score",
                                      "rings", "start_ms", "end_ms", "length_ms", "ending"})
                EXPECT_EQ(a.body["games"][i][field], results["games"][i][field]) << field;
    }
    EXPECT_GE(taken, 7);
    EXPECT_GE(refused, 2); // the seeds hold a damaged run and a run killed outright
}

TEST_F(Proof, AGoodRunChangedCutOrOfAnotherVersionIsRefused) {
    BoardServer server(database);
    RunPlan plan;
    plan.levels = {3, 5};
    plan.longestGameMicros = 40000000;
    const std::string& good = madeRun(plan);
    Bytes bytes(good.begin(), good.end());
    size_t header = headerEnd(bytes);
    // Places that matter (the magic, the versions, the header's checksum, each chunk's length,
    // first record and checksum), and places anywhere.
    std::set<size_t> places = {0, 7, 8, 10, 12, 13, header - 4, header - 1, bytes.size() - 1};
    for (size_t chunk = header; chunk < bytes.size();) {
        size_t length = bytes[chunk] | bytes[chunk + 1] << 8 | bytes[chunk + 2] << 16;
        places.insert({chunk, chunk + 4, chunk + 4 + length / 2, chunk + 4 + length});
        chunk += 8 + length;
    }
    std::mt19937 random(32);
    for (int i = 0; i < 24; ++i)
        places.insert(random() % bytes.size());
    ASSERT_GE(places.size(), 30u);
    int n = 0;
    for (size_t at : places) {
        SCOPED_TRACE("byte " + std::to_string(at));
        Bytes changed = bytes;
        changed[at] ^= static_cast<uint8_t>(1 << (n % 8));
        Answer a = upload(server, text(changed), "Changed" + std::to_string(++n));
        EXPECT_EQ(a.status, 422) << a.raw;
    }
    for (size_t cut :
         {header, header + 3, header + (bytes.size() - header) / 2, bytes.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Answer a = upload(server, good.substr(0, cut), "Cut" + std::to_string(cut));
        EXPECT_EQ(a.status, 422) << a.raw;
    }
    for (const char* version : {"1.0.1", "0.9.0", "", "1.0.0-dirty"}) {
        SCOPED_TRACE(version);
        Answer a = upload(server, text(withVersion(bytes, version)), "Other");
        EXPECT_EQ(a.status, 422) << a.raw;
        EXPECT_NE(a.raw.find("vouches only for version"), std::string::npos) << a.raw;
    }
    // Not one of them is on the board; the run itself is taken.
    EXPECT_TRUE(get(server, "/api/boards/average/all").body["entries"].empty());
    EXPECT_EQ(upload(server, good, "Whole").status, 201);
}

} // namespace
