// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Where the game's data files come from. The game opens them with dos::fopenRead and
// dos::fopenNew (dos.h), which ask the machine's source of data files: the disk (the working
// directory) unless the program chose another when it installed its backend, as the libretro
// core does with the files built into it, and the benchmark, the fuzz targets and the soak with
// files they serve from memory (machine/memory_files.h).
#include <cstdio>

namespace machine {

class DataFiles {
  public:
    // As dos::fopenRead and dos::fopenNew: a stream of the C library, or null.
    virtual FILE* openToRead(const char* name) = 0;
    virtual FILE* createNew(const char* name) = 0;

  protected:
    ~DataFiles() = default;
};

// The files of the working directory (os/file_streams.h): every program's source until it
// chooses another.
DataFiles& diskFiles();

// Makes `files` the source of the data files from now on, for every run of the program until
// another is chosen; `files` must outlive its use. Chosen before the program starts.
void useDataFiles(DataFiles& files);
DataFiles& dataFiles();

} // namespace machine
