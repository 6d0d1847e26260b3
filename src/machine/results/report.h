// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What a recording proves once replayed: which program made it, whether it is whole, and the
// games it holds, for people and for programs.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/results/results.h"

namespace machine::results {

// What a recording turned out to be. Only a whole one holds every game to its end; a cut or an
// out-of-step one holds the games up to where it stops being true; the last two hold none.
enum class RecordingState { Whole, Cut, OutOfStep, Damaged, OtherDataFiles };
const char* recordingStateName(RecordingState state); // "whole", "cut", "out of step", ...

struct Report {
    RecordingState state = RecordingState::Damaged;
    uint64_t byte = 0;   // cut after, out of step or damaged at this byte
    std::string note;    // what is wrong, in the playback's words; empty when whole
    std::string version; // the program that recorded, when the header could be read
    int status = 2;      // the exit status of the same recording's headless playback
    int64_t length = 0;  // the run's length in microseconds, as far as it was played
    std::vector<Game> games;
};

// One line per game (and one for the recording), for a terminal.
std::string reportText(const Report& report);
// The same as one JSON object.
std::string reportJson(const Report& report);
// One game of it, as that object has it; and `text` as a JSON string.
std::string gameJson(const Game& game);
std::string jsonString(const std::string& text);

} // namespace machine::results
