// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The core is one file: the game's data files are built into it (as the web page carries them)
// and the game reads them from there, whatever the frontend's directory holds.
#include <cstddef>
#include <cstdint>

#include "machine/data_files.h"

namespace machine::libretro {

struct DataFile {
    const char* name;
    const uint8_t* bytes;
    size_t size;
};

// Data1.dat, epic2.sbm and epic4.sbm, as the build made them (a file of the build directory,
// written by embed_data_files.cmake).
extern const DataFile kDataFiles[3];

// Those files as the game's source of data files (machine/data_files.h), which the core chooses
// before it starts a run.
DataFiles& builtInDataFiles();

} // namespace machine::libretro
