// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "made_runs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "board/verify/game.h"
#include "crafted.h"
#include "machine/headless/replay.h"
#include "program/game.h"

namespace {

// The game reads its data files from where it runs, so runs are made and replayed there.
class InDataDirectory {
  public:
    // The working directory belongs to the whole process, so an object of this class may exist
    // only while machineInUse is held.
    InDataDirectory() {
        if (!getcwd(saved_, sizeof saved_) || chdir(ZARVOK_DATA_DIR) != 0)
            throw std::runtime_error("cannot go to the data files");
    }
    ~InDataDirectory() { (void)!chdir(saved_); }

  private:
    char saved_[4096];
};

// Guards both the cache in madeRun and the working directory. It is not recursive: a function
// holding it must not call madeRun or replayed.
std::mutex machineInUse;

} // namespace

const std::string& madeRun(const RunPlan& plan) {
    static std::map<std::tuple<std::vector<int>, int64_t, int64_t, uint32_t, bool>, std::string>
        made;
    std::lock_guard<std::mutex> lock(machineInUse);
    // The key must include every plan field that callers vary, or two different plans would share
    // one recording.
    auto key =
        std::make_tuple(plan.levels, plan.longestGameMicros, plan.runMicros, plan.seed, plan.quit);
    auto found = made.find(key);
    if (found != made.end())
        return found->second;
    // Declared after the lock and so destroyed before it: the directory is restored while the
    // mutex is still held.
    InDataDirectory here;
    std::vector<uint8_t> bytes = makeRun(plan);
    // Inserting into a std::map does not move its other elements, so references returned earlier
    // stay valid.
    return made[key] = std::string(bytes.begin(), bytes.end());
}

// For n = 70: level 5, then level 7 because 70 % 3 is 1, at most 5 seconds a game, seed 1070.
const std::string& shortRun(int n) {
    static const int kLevels[4] = {1, 3, 5, 7};
    RunPlan plan;
    plan.levels = {kLevels[n % 4]};
    if (n % 3 == 1)
        plan.levels.push_back(kLevels[(n + 1) % 4]);
    plan.longestGameMicros = (5 + n % 7) * int64_t{1000000};
    plan.seed = static_cast<uint32_t>(1000 + n);
    return madeRun(plan);
}

std::string slowRun(int n) {
    RunPlan plan;
    plan.longestGameMicros = 4000000;
    plan.seed = static_cast<uint32_t>(5000 + n);
    plan.quit = false;
    const std::string& run = madeRun(plan);
    return text(endlessReplay(Bytes(run.begin(), run.end())));
}

machine::results::Report replayed(const std::string& recording) {
    std::lock_guard<std::mutex> lock(machineInUse);
    InDataDirectory here;
    return machine::results::replayBytes(std::vector<uint8_t>(recording.begin(), recording.end()),
                                         program::zarvok());
}

int admin(const std::string& database, const std::string& args, std::string* out) {
    // A name starting with "postgres" is passed as a database address, any other as a folder.
    std::string where = database.rfind("postgres", 0) == 0 ? "--database '" : "--data '";
    std::string command =
        std::string(ZARVOK_BOARD_PROGRAM) + " admin " + where + database + "' " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads to the end before pclose, so that the program never blocks on a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        text.append(buffer, n);
    int status = pclose(p);
    if (out)
        *out = text;
    // A program ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
