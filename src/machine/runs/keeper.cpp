// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/runs/keeper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/os/files.h"
#include "machine/printable.h"

namespace machine::runs {
namespace {

// Carries one run from start to end. The constructor makes the table from the runs already stored
// and opens a file that takes the recording's bytes, and each game that ends is ranked against
// those other runs. At the end the file is closed, and a second load proves this run by its replay
// before pruning. The descriptor fd_ steers it all: once it is -1, write and finish do nothing and
// placeOf gives 0.
void sayOnStandardError(const std::string& line) {
    std::fprintf(stderr, "zarvok: %s\n", line.c_str());
}

} // namespace

Keeper::Keeper(Store store, const Replay& replay, int64_t now, Say say)
    : say_(say ? std::move(say) : sayOnStandardError), store_(std::move(store)) {
    std::vector<std::string> warnings;
    // Loaded before this run's file is made, so runs_ cannot hold the run that placeOf adds
    // itself.
    runs_ = store_.load(replay, warnings);
    sayAll(warnings);
    table_ = makeTable(runs_);
    std::string error;
    fd_ = store_.create(now, name_, error);
    if (fd_ < 0)
        say_("the run is not kept: cannot make a file in " + printable(store_.folder()) + ": " +
             error);
    live_.name = name_;
    ::machine::runs::runName(name_, live_.began);
}

Keeper::~Keeper() {
    if (fd_ >= 0)
        os::close(fd_);
}

void Keeper::stopKeeping(const std::string& why) {
    say_("the run is not kept: " + why);
    if (fd_ >= 0)
        os::close(fd_);
    fd_ = -1;
    os::remove(store_.path(name_));
}

void Keeper::sayAll(const std::vector<std::string>& lines) const {
    for (const std::string& line : lines)
        say_(line);
}

void Keeper::write(const uint8_t* data, size_t size) {
    while (fd_ >= 0 && size > 0) {
        long n = os::writeSome(fd_, data, size);
        // Zero ends the keeping too, or the loop would offer the same bytes again without end.
        if (n <= 0) {
            stopKeeping(std::string("cannot write ") + printable(store_.path(name_)) + ": " +
                        (n < 0 ? std::strerror(errno) : "nothing was written"));
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

int Keeper::placeOf(const results::Game& game) {
    // Added even when it does not count, so that its index here stays its index among the run's
    // games.
    live_.games.push_back(game);
    if (!keeping() || !counts(game))
        return 0;
    std::vector<Run> runs = runs_;
    runs.push_back(live_);
    table_ = makeTable(runs);
    return table_.placeOf(name_, static_cast<int>(live_.games.size() - 1), game.difficulty);
}

void Keeper::finish(const Replay& replay) {
    if (fd_ < 0)
        return;
    int closed = os::close(fd_);
    // Cleared before stopKeeping can run, which would otherwise close the descriptor a second
    // time.
    fd_ = -1;
    if (closed != 0) {
        stopKeeping(std::string("cannot write ") + printable(store_.path(name_)) + ": " +
                    std::strerror(errno));
        return;
    }
    std::vector<std::string> warnings;
    std::vector<Run> runs = store_.load(replay, warnings);
    sayAll(warnings);
    table_ = makeTable(runs);
    store_.prune(runs, table_);
}

} // namespace machine::runs
