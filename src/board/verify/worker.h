// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A verifying worker (`zarvok-board worker`): one process that replays one upload at a time on
// the headless machine, which is one per process. It reads recordings in frames on standard
// input and answers each with what its replay proved on standard output; the game's own output
// goes nowhere. The server starts as many as there are processors and kills one whose replay
// takes too long.
#include <cstddef>
#include <string>

namespace board::verify {

struct WorkerOptions {
    std::string gameDirectory; // where the game's data files are
    size_t memoryLimit = 0;    // bytes of address space; 0: none
    size_t longestUpload = 0;  // the largest recording it is sent
};

// The worker's whole life; its exit status.
int runWorker(const WorkerOptions& options);

} // namespace board::verify
