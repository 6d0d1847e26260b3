// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the replays of the kept runs proved, kept beside them so that a run is replayed once: by
// a hash and the size of its file, so that a run changed in any way is replayed again. (Not by
// its CRC-32: a recording's every chunk ends with the CRC-32 of its bytes, which makes the whole
// file's CRC-32 the same whatever the chunks hold, for every run of the same header and chunk
// lengths.) The
// file is text, a line a run; anything in it that is not as this program writes it is not
// taken (that run is replayed again), so a damaged cache costs time, never a wrong table.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machine/results/report.h"
#include "machine/results/results.h"

namespace machine::runs {

struct RunKey {
    uint64_t hash = 0; // FNV-1a of the whole file, 64 bits
    uint64_t size = 0;
    bool operator<(const RunKey& o) const { return hash != o.hash ? hash < o.hash : size < o.size; }
};

struct Proven {
    bool accepted = false; // false: the replay left it out (damaged, out of step, ...)
    std::vector<results::Game> games;
};

using ResultsCache = std::map<RunKey, Proven>;

// The cache's text, and the cache read from it (what cannot be read is left out).
std::string cacheText(const ResultsCache& cache);
ResultsCache parseCache(const std::string& text);

// A run's replay: what its bytes prove.
using Replay = std::function<results::Report(std::vector<uint8_t> bytes)>;

// One look over the runs kept, wherever they are kept (a folder, the page's storage): each run
// proven from the cache as it was before the look, where that knows the run's bytes as they
// are, else by its replay. What the look proved is the cache to keep after it.
class Proofs {
  public:
    explicit Proofs(ResultsCache before) : before_(std::move(before)) {}

    // The games that the bytes of the run `name` prove. A run whose replay proves nothing true
    // (damaged, out of step, made with other data files) has none, and a line in `warnings`
    // when it is replayed, the first time it is found.
    std::vector<results::Game> prove(const std::string& name, std::vector<uint8_t> bytes,
                                     const Replay& replay, std::vector<std::string>& warnings);

    // The cache of the runs proven in this look, and whether it is not the one before it.
    const ResultsCache& proven() const { return proven_; }
    bool changed() const { return replayed_ || proven_.size() != before_.size(); }

  private:
    ResultsCache before_, proven_;
    bool replayed_ = false;
};

} // namespace machine::runs
