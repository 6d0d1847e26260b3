// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/runs/look.h"

#include <utility>

#include "machine/results/report.h"
#include "machine/runs/store.h"

namespace machine::web {
namespace {

// Quotes each text with jsonString and joins them into a JSON array; no texts give "[]".
std::string list(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + results::jsonString(texts[i]);
    return out + "]";
}

} // namespace

RunsLook::RunsLook(const std::string& cache, runs::Replay replay)
    : replay_(std::move(replay)), proofs_(runs::parseCache(cache)) {}

void RunsLook::add(const std::string& name, std::vector<uint8_t> bytes) {
    runs::Run run;
    run.name = name;
    // runName both judges the name and fills in run.began. Returning here, before prove, means the
    // bytes under any other name are not replayed and add no run.
    if (!runs::runName(name, run.began))
        return;
    // The run joins runs_ whatever games it proved, so runsNotKept can weigh it too.
    run.games = proofs_.prove(name, std::move(bytes), replay_, warnings_);
    runs_.push_back(std::move(run));
}

// Builds the table afresh from the runs added so far and takes both the best entries and the names
// to remove from it, so the two agree. A difficulty without entries still gets its object, with an
// empty list.
std::string RunsLook::json() const {
    runs::Table table = runs::makeTable(runs_);
    std::string out = "{\"best\": [";
    for (int d = 0; d < results::kDifficulties; ++d) {
        auto difficulty = static_cast<results::Difficulty>(d);
        out += std::string(d ? ", " : "") +
               "{\"difficulty\": " + results::jsonString(results::difficultyName(difficulty)) +
               ", \"entries\": [";
        const std::vector<runs::Entry>& entries = table.of(difficulty);
        for (size_t i = 0; i < entries.size(); ++i) {
            const runs::Entry& e = entries[i];
            out += std::string(i ? ", " : "") + "{\"run\": " + results::jsonString(e.run) +
                   ", \"game_of_run\": " + std::to_string(e.gameOfRun) +
                   ", \"date\": " + std::to_string(e.date) +
                   ", \"game\": " + results::gameJson(e.game) + "}";
        }
        out += "]}";
    }
    return out + "], \"not_kept\": " + list(runs::runsNotKept(runs_, table)) +
           ", \"warnings\": " + list(warnings_) + "}";
}

} // namespace machine::web
