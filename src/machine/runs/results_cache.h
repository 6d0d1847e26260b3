// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the replays of the kept runs proved, kept beside them so that a run is replayed once: by
// the checksum and size of its file, so that a run changed in any way is replayed again. The
// file is text, a line a run; anything in it that is not as this program writes it is not
// taken (that run is replayed again), so a damaged cache costs time, never a wrong table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "machine/results/results.h"

namespace machine::runs {

struct RunKey {
    uint32_t crc = 0; // CRC-32 of the whole file
    uint64_t size = 0;
    bool operator<(const RunKey& o) const { return crc != o.crc ? crc < o.crc : size < o.size; }
};

struct Proven {
    bool accepted = false; // false: the replay left it out (damaged, out of step, ...)
    std::vector<results::Game> games;
};

using ResultsCache = std::map<RunKey, Proven>;

// The cache's text, and the cache read from it (what cannot be read is left out).
std::string cacheText(const ResultsCache& cache);
ResultsCache parseCache(const std::string& text);

} // namespace machine::runs
