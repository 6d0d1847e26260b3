// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A recording replayed on the headless machine, as fast as it computes, for what it proves: the
// same playback as `zarvok --play FILE --headless`, watched by the results' Watcher. One replay
// at a time in a process: there is one machine.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/game.h"
#include "machine/results/report.h"

namespace machine::results {

Report replayBytes(std::vector<uint8_t> bytes, const machine::Game& game);
// The file at `path`, read as --play reads it.
Report replayFile(const std::string& path, const machine::Game& game);

} // namespace machine::results
