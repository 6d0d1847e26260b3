// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/best_runs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "machine/os/standard_streams.h"
#include "machine/printable.h"
#include "machine/sdl/best_text.h"

namespace machine {
namespace {

// Turns the runs folder into a table of best entries, and the functions below print that table,
// hand it over or look one entry up in it. What loading warns of goes to standard error, so it
// does not mix with a table printed on standard output. Without a folder the table is simply
// empty, and the callers carry on with that.
runs::Table tableOf(const std::string& folder, const runs::Replay& replay) {
    if (folder.empty())
        return {};
    std::vector<std::string> warnings;
    std::vector<runs::Run> kept = runs::Store(folder).load(replay, warnings);
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "zarvok: %s\n", warning.c_str());
    return runs::makeTable(kept);
}

} // namespace

int printBest(const runs::Replay& replay) {
    std::string folder = runs::runsFolder();
    runs::Table table = tableOf(folder, replay);
    if (folder.empty())
        std::printf("No runs are kept: there is no data folder (HOME is not set).\n");
    else
        std::printf("The best runs kept in %s:\n", printable(folder).c_str());
    std::fputs(sdl::tableText(table).c_str(), stdout);
    return os::standardOutputWritten(0) ? 0 : 1;
}

runs::Table loadTable(const runs::Replay& replay) {
    return tableOf(runs::runsFolder(), replay);
}

bool findBest(PortOptions& options, const runs::Replay& replay, runs::Table& table) {
    std::string folder = runs::runsFolder();
    table = tableOf(folder, replay);
    const std::vector<runs::Entry>& entries = table.of(options.bestOf);
    const char* name = results::difficultyName(options.bestOf);
    // Places count from 1, so bestPlace must be at least 1: place 3 of five entries reads index 2
    // below, while place 3 of two entries ends here. The caller's table is already filled in by
    // then, even when the answer is false.
    if (static_cast<size_t>(options.bestPlace) > entries.size()) {
        std::fprintf(stderr, "zarvok: %s has no %s best run: the table holds %zu of it\n", name,
                     sdl::placeName(options.bestPlace).c_str(), entries.size());
        return false;
    }
    const runs::Entry& entry = entries[static_cast<size_t>(options.bestPlace) - 1];
    // Setting options.play is what selects the recording; the line printed next only tells the
    // player where in it the entry comes.
    options.play = runs::Store(folder).path(entry.run);
    // The run is played from its start: the game of the entry comes when it came.
    std::fprintf(
        stderr,
        "zarvok: playing %s from its start: %s's %s best, %u, is its game %d, %s into the run\n",
        entry.run.c_str(), name, sdl::placeName(options.bestPlace).c_str(), entry.game.score,
        entry.gameOfRun + 1, sdl::lengthText(entry.game.startedAt).c_str());
    return true;
}

} // namespace machine
