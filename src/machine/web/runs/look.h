// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// One look over the runs the page keeps (in its IndexedDB, read by the page's runs worker):
// what each run proves, from the results cached for its bytes as they are, else from its replay;
// the best runs' table they make, and the runs the table and the latest ones do not keep. The
// rules are those of the runs folder (machine/runs/): only where the runs are kept differs.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/runs/results_cache.h"
#include "machine/runs/table.h"

namespace machine::web {

class RunsLook {
  public:
    // `cache`: the text of the cache as the page kept it after the last look (any text: what
    // cannot be read is replayed again).
    RunsLook(const std::string& cache, runs::Replay replay);

    // A run as the page keeps it: its name and its bytes. A name that is no run's is passed
    // over, as the runs folder passes over a file of another name.
    void add(const std::string& name, std::vector<uint8_t> bytes);

    // What the look found, as one JSON object: "best", each difficulty's entries best first
    // (its run, its place among the run's games, the date it began, the game as
    // `zarvok --results --json` gives it); "not_kept", the names of the runs to remove; and
    // "warnings", a line for each run left out the first time it is found.
    std::string json() const;

    // The cache to keep after the look, and whether it is not the one read.
    std::string cacheText() const { return runs::cacheText(proofs_.proven()); }
    bool cacheChanged() const { return proofs_.changed(); }

  private:
    runs::Replay replay_;
    runs::Proofs proofs_;
    std::vector<runs::Run> runs_;
    std::vector<std::string> warnings_;
};

} // namespace machine::web
