// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The port's own command-line options. With none the program behaves as it always did.
#include <cstdio>
#include <optional>
#include <string>

#include "machine/picture/look.h"
#include "machine/results/results.h"
#include "machine/speaker.h"

namespace machine {

struct PortOptions {
    bool fullscreen = false;
    int scale = 0;            // window size as a multiple of 320x240; 0 picks the largest that fits
    std::optional<Look> look; // --look NAME: the picture's look for this run, else the kept one
    bool mouse = true;
    std::optional<SpeakerSound> sound; // --sound NAME: for this run, over the settings file's
    std::string record;                // --record FILE: the run is recorded there
    std::string play;                  // --play FILE: the recording is played instead of a run
    double speed = 1;                  // --speed N: a playback N times as fast (silent unless 1)
    bool headless = false;    // --headless: a playback without a window, as fast as it computes
    bool screenshots = false; // --screenshots: a playback takes the recorded screenshots again
    std::string results;      // --results FILE: what the recording there proves, printed
    bool json = false;        // --json: the results as JSON
    bool keepRuns = true;     // --no-keep-runs: this run is not kept in the runs folder
    bool controls = false;    // --controls: the window opens on its controls screen
    bool best = false;        // --best: the table of the best runs, printed
    // --play-best DIFFICULTY [N]: the run that holds the table's entry N of DIFFICULTY, played.
    bool playBest = false;
    results::Difficulty bestOf = results::Difficulty::Easy;
    int bestPlace = 1;
};

// Parses argv. Returns -1 to run the game, or the exit status after --help (0), --version (0)
// or a bad option (usage on `err`, 2).
int parseOptions(int argc, char** argv, PortOptions& options, FILE* out = stdout,
                 FILE* err = stderr);

} // namespace machine
