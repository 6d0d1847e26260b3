// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A run of the core kept among the player's runs, in the runs folder inside the frontend's save
// folder, and the table of the best games they hold: the window's rules (runs/keeper.h), and
// the news of a game that enters the table, for the frontend to show.
//
// The table comes from the runs' replays, on the core's one machine: a KeptRun is made before
// its run is on the machine and finished after the run has left it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "machine/results/results.h"
#include "machine/runs/keeper.h"

namespace machine::libretro {

class KeptRun {
  public:
    // The runs folder in the frontend's save folder `saveFolder`.
    static std::string folderIn(const std::string& saveFolder);

    // The table of the runs in the runs folder of `saveFolder`, and the file of a run that began
    // at `began` (seconds since 1970) on its own clock.
    KeptRun(const std::string& saveFolder, int64_t began);

    // The recording's bytes as they come.
    void write(const uint8_t* data, size_t size);
    // A game of the run is over; `played` is false for one that was over before the run was
    // resumed from a save state, which the run the state was saved in has told of already.
    void gameOver(const results::Game& game, bool played);
    // The run has left the machine: its replay places its games, and the runs that are not kept
    // go.
    void finish();
    // The run is not kept after all (it could not be resumed): its file goes.
    void discard();

    // A line for the frontend's log since the last look, or empty.
    std::string news();
    // A game that entered the table, as the player is told of it ("New best on AVERAGE: 12340,
    // 2nd"), since the last look; or empty.
    std::string best();

  private:
    runs::Store store_;
    std::deque<std::string> news_, best_;
    std::optional<runs::Keeper> keeper_;
};

// "New best on AVERAGE: 12340, 2nd": a game at `place` (1..10) of its difficulty's table.
std::string newBest(const results::Game& game, int place);

} // namespace machine::libretro
