// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The player's best runs for the native program: the table of the runs folder printed
// (zarvok --best), the run an entry names played (--play-best), and the table a window shows
// when it keeps no run of its own. Each reads the folder as the runs kept are read: from their
// replays, cached, before any machine of the program's own is installed.
#include "machine/command_line.h"
#include "machine/runs/store.h"
#include "machine/runs/table.h"

namespace machine {

// Prints the table on standard output; the status to end with.
int printBest(const runs::Replay& replay);

// The table of the runs folder; an empty one when there is no folder.
runs::Table loadTable(const runs::Replay& replay);

// Makes the run that holds the entry --play-best names the recording to play (options.play), and
// gives the table it is in; false, after a line on standard error, when there is no such entry.
bool findBest(PortOptions& options, const runs::Replay& replay, runs::Table& table);

} // namespace machine
