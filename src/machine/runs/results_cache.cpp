// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/runs/results_cache.h"

#include <cstdio>
#include <cstdlib>

namespace machine::runs {
namespace {

// Proves runs from a cache of earlier replays, and turns that cache into text and back.
// Proofs::prove looks a run up by the hash and size of its bytes, replays it on a miss, and
// gathers each outcome in proven_, which becomes the next cache. Reading is strict: parseCache
// returns an empty cache when the first line differs and drops any line parseLine refuses. A run
// left without an entry is replayed, so a refusal costs only time.
const char kFirstLine[] = "zarvok results 2";
// More games than a week of play holds, and a line of them.
constexpr uint64_t kMostGames = 100000;
// In microseconds, like startedAt, which makeTable divides by 1000000 to get seconds.
constexpr int64_t kLongestRun = int64_t{7} * 24 * 3600 * 1000000;

// Reads the unsigned number at `at` (after the blank that parts it from the one before), up to
// `most`. False for anything else.
bool number(const std::string& line, size_t& at, uint64_t most, uint64_t& value, int base = 10) {
    if (at > 0 && (at >= line.size() || line[at++] != ' '))
        return false;
    size_t start = at;
    value = 0;
    while (at < line.size() && line[at] != ' ') {
        char c = line[at];
        // A character that is no digit gets the value `base`, which the next test refuses; so does
        // a letter in a decimal number, as 'a' is 10.
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : base;
        // Tested before multiplying, so value neither passes `most` nor wraps. With most 10, "10"
        // passes (1 > 10 / 10 is false) and "11" fails (1 > 9 / 10, which is 0). The test of the
        // digit alone keeps most - digit from going below zero.
        if (digit >= base || uint64_t(digit) > most || value > (most - digit) / base)
            return false;
        value = value * base + digit;
        ++at;
    }
    return at > start;
}

bool parseLine(const std::string& line, RunKey& key, Proven& proven) {
    size_t at = 0;
    uint64_t hash, size, accepted, games;
    if (!number(line, at, UINT64_MAX, hash, 16) || !number(line, at, UINT64_MAX, size) ||
        !number(line, at, 1, accepted) || !number(line, at, kMostGames, games))
        return false;
    key = {hash, size};
    proven.accepted = accepted == 1;
    proven.games.clear();
    for (uint64_t g = 0; g < games; ++g) {
        uint64_t d, level, score, rings, start, end, ending;
        // The difficulty must be in range because makeTable uses it as an index into Table::best.
        // number() checks only an upper limit, so a level of 0 is refused separately.
        if (!number(line, at, results::kDifficulties - 1, d) || !number(line, at, 10, level) ||
            !number(line, at, 639990, score) || !number(line, at, kMostGames, rings) ||
            !number(line, at, kLongestRun, start) || !number(line, at, kLongestRun, end) ||
            !number(line, at, 2, ending) || level < 1 || end < start)
            return false;
        results::Game game;
        game.difficulty = static_cast<results::Difficulty>(d);
        game.levelReached = static_cast<int>(level);
        game.score = static_cast<unsigned>(score);
        game.rings = static_cast<int>(rings);
        game.startedAt = static_cast<int64_t>(start);
        game.endedAt = static_cast<int64_t>(end);
        game.ending = static_cast<results::Ending>(ending);
        proven.games.push_back(game);
    }
    // Text left over after the stated number of games refuses the whole line.
    return at == line.size();
}

// Why a replay proves nothing true, in a line.
std::string why(const results::Report& report) {
    std::string state = results::recordingStateName(report.state);
    if (report.state != results::RecordingState::OtherDataFiles)
        state += " at byte " + std::to_string(report.byte);
    return report.note.empty() ? state : state + ": " + report.note;
}

RunKey keyOf(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 0x100000001b3u;
    return {hash, bytes.size()};
}

} // namespace

std::vector<results::Game> Proofs::prove(const std::string& name, std::vector<uint8_t> bytes,
                                         const Replay& replay, std::vector<std::string>& warnings) {
    // Worked out first, as the replay takes the bytes away.
    RunKey key = keyOf(bytes);
    auto cached = before_.find(key);
    Proven proven;
    if (cached != before_.end()) {
        proven = cached->second;
    } else {
        results::Report report = replay(std::move(bytes));
        // A refused run is entered too, with no games, so the next look finds it in the cache and
        // neither replays it nor warns again.
        proven.accepted = report.state == results::RecordingState::Whole ||
                          report.state == results::RecordingState::Cut;
        if (proven.accepted)
            proven.games = report.games;
        else
            warnings.push_back("the run " + name + " is left out: " + why(report));
        replayed_ = true;
    }
    // Only runs met in this look get in, so entries of files that are gone drop out. Without a
    // replay proven_ holds nothing that before_ lacks, which is why changed() need only compare
    // sizes.
    return (proven_[key] = std::move(proven)).games;
}

std::string cacheText(const ResultsCache& cache) {
    std::string text = std::string(kFirstLine) + "\n";
    for (const auto& [key, proven] : cache) {
        // At longest 16 + 20 + 1 + 20 characters and three blanks: 60, and the closing zero.
        char head[64];
        std::snprintf(head, sizeof head, "%016llx %llu %d %zu",
                      static_cast<unsigned long long>(key.hash),
                      static_cast<unsigned long long>(key.size), proven.accepted ? 1 : 0,
                      proven.games.size());
        text += head;
        for (const results::Game& g : proven.games)
            text += " " + std::to_string(static_cast<int>(g.difficulty)) + " " +
                    std::to_string(g.levelReached) + " " + std::to_string(g.score) + " " +
                    std::to_string(g.rings) + " " + std::to_string(g.startedAt) + " " +
                    std::to_string(g.endedAt) + " " + std::to_string(static_cast<int>(g.ending));
        text += "\n";
    }
    return text;
}

ResultsCache parseCache(const std::string& text) {
    ResultsCache cache;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            break; // a last line without its end was not written whole
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != kFirstLine)
                return {};
            first = false;
            continue;
        }
        // Fresh for each line, so games read from a refused line cannot slip into the next run.
        RunKey key;
        Proven proven;
        if (parseLine(line, key, proven))
            cache[key] = std::move(proven);
    }
    return cache;
}

} // namespace machine::runs
