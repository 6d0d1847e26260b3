// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The run being played, kept in the runs folder as it is recorded, and the table it may enter:
// what a program that keeps its player's runs (the window, the libretro core) does around a run.
//
// The table comes from the runs' replays, so it is worked out when no run is on the machine:
// before the run starts (for the notices during it) and after it has ended (its own replay
// then decides its games' places, and the runs the table does not keep go). During the run, a
// game that is over is placed among them by what the machine saw of it, for the notice alone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/results/results.h"
#include "machine/runs/store.h"
#include "machine/runs/table.h"

namespace machine::runs {

class Keeper {
  public:
    // Where the keeper's lines go (a run left out, a run not kept): standard error unless given.
    using Say = std::function<void(const std::string& line)>;

    // Works out the table of the runs in `store`, with `replay` where the cache does not know
    // one, and makes the file of the run that begins at `now` (seconds since 1970). What goes
    // wrong is said once, and the run is then not kept; the game goes on.
    Keeper(Store store, const Replay& replay, int64_t now, Say say = {});
    ~Keeper();
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    bool keeping() const { return fd_ >= 0; }
    const std::string& runName() const { return name_; }
    // The table as it stands: the runs' as proven when the run began, with this run's games
    // over so far as the machine saw them (placeOf), and after finish() as its replay proves.
    const Table& table() const { return table_; }

    // The recording's bytes as they come. A write that fails stops the keeping, said once.
    void write(const uint8_t* data, size_t size);

    // A game of this run is over: its place in the table (1..10), or 0.
    int placeOf(const results::Game& game);

    // The run has ended: its file is closed, the table worked out again with its replay, and
    // the runs the table and the latest ones do not keep are removed (this run too, when it
    // holds no game).
    void finish(const Replay& replay);

  private:
    void stopKeeping(const std::string& why);
    void sayAll(const std::vector<std::string>& lines) const;

    Say say_;
    Store store_;
    std::string name_;
    int fd_ = -1;
    std::vector<Run> runs_; // the other runs, as proven when the run began
    Run live_;              // this run's games over so far, as the machine saw them
    Table table_;
};

} // namespace machine::runs
