// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The runs folder: every run the port recorded for the player, each a recording named by the
// time it began (run-YYYYMMDD-HHMMSS-N.zrec, UTC), and the cache of what their replays proved.
// Two programs may use the folder at once: a run being written is held by its program and left
// alone by the other, a file is never written over, and the cache is written whole.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/runs/results_cache.h"
#include "machine/runs/table.h"

namespace machine::runs {

// The runs folder in the player's data folder, or "" when there is none.
std::string runsFolder();

// Whether `name` is the name of a run, and when it began (seconds since 1970, UTC).
bool runName(const std::string& name, int64_t& began);
// The name of the run numbered `n` (0..kRunsPerSecond-1) of those begun in the second `began`.
std::string runFileName(int64_t began, int n);
constexpr int kRunsPerSecond = 100;

class Store {
  public:
    explicit Store(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }

    // Makes the file of a run that begins now (`now`: seconds since 1970), held for writing
    // until it is closed: its descriptor and name, or -1 with why in `error`.
    int create(int64_t now, std::string& name, std::string& error) const;

    // Every run of the folder that no program is writing, with its games: from the cache, or
    // from `replay` where the cache does not know the file as it is. A run whose replay proves
    // nothing true (damaged, out of step, made with other data files) has no games, and a line
    // in `warnings` the first time it is found. The cache is brought up to date.
    std::vector<Run> load(const Replay& replay, std::vector<std::string>& warnings) const;

    // Removes the runs that `table` and the latest runs do not keep (runsNotKept).
    void prune(const std::vector<Run>& runs, const Table& table) const;

    std::string path(const std::string& name) const;

  private:
    std::string folder_;
};

} // namespace machine::runs
