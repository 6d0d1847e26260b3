// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A recording opened to be played here, and a new one begun: what every program that plays or
// records a run does first, the same way in each.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/recording/recording.h"
#include "machine/recording/recording_reader.h"

namespace machine::recording {

// Reads the recording in the file at `path`, or in `bytes`, and checks that the data files in
// the current directory are the ones it was made with. False with the first problem.
bool openFile(const std::string& path, Recording& out, Problem& problem);
bool openBytes(std::vector<uint8_t> bytes, Recording& out, Problem& problem);

// The line that says why a recording is not played, naming it as `shown` (its file's name as
// the player gave it, or "the recording"): "cannot play SHOWN: WHAT (byte N)".
std::string refusal(const std::string& shown, const Problem& problem);

// The header of a new recording by this program: its version and the data files here.
Header newHeader();

} // namespace machine::recording
