// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Data files held in memory, for the programs that cannot or should not read the disk: the
// libretro core, whose files are built into it, and the programs that run the game many times a
// second (the benchmark, the fuzz targets, the soak), as the game opens its picture once per row
// and the system calls of an open, a seek, a read and a close on a disk cost more than the rest
// of a row's work. An open here makes no system call (on Windows, where a stream to read is a
// temporary file, it does; the core alone uses one there).
//
// A file held here behaves as a regular file does under the C library (os/memory_stream.h):
// opened to read, it reads from the start; created, it is kept with what the program wrote and
// reads so afterwards (not on Windows, where none can be created). A name not held is a file that
// is not there.
#include <deque>
#include <string>

#include "machine/data_files.h"

namespace machine {

class MemoryFiles final : public DataFiles {
  public:
    // Holds `name`, exactly as the program spells it, with `bytes`, in place of what was held
    // under that name before.
    void hold(const std::string& name, std::string bytes);
    // What a file holds now, after the program's writes; null when the name is not held.
    const std::string* contents(const std::string& name) const;
    // How often a file held here was opened: a program checks with it that the game's own opens
    // came here (were the source not chosen, the game would quietly read the disk instead).
    long opens() const { return opens_; }

    FILE* openToRead(const char* name) override;
    FILE* createNew(const char* name) override;

  private:
    struct File {
        std::string name;
        std::string bytes;
    };
    const File* find(const char* name) const;
    File* find(const char* name);

    // A deque: holding another name leaves the open streams' files where they are.
    std::deque<File> files_;
    long opens_ = 0;
};

} // namespace machine
