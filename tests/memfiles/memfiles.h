// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Data files served from memory, for the programs that run the game many times a second (the
// benchmark, the fuzz targets, the soak): one machine::MemoryFiles for the whole program
// (machine/memory_files.h), which the first file served makes the machine's source of data files.
// From then on the game reads and makes its files there and nowhere else; nothing of the game
// changes.
#include <string>

namespace memfiles {

// Serves `name`, exactly as the program spells it, from memory with `contents`, replacing what
// was served under that name before.
void serve(const std::string& name, std::string contents);
// What a served file holds now, after the program's writes; null when the name is not served.
const std::string* contents(const std::string& name);
// Serves Data1.dat, epic2.sbm and epic4.sbm with the contents of those files in `directory`;
// false when one cannot be read.
bool serveDataFiles(const std::string& directory);
// How often a served file was opened: a program checks with it that the game's own opens were
// served (were they not, the game would quietly read the disk instead).
long opens();

} // namespace memfiles
