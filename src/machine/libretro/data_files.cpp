// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core writes no file: a picture the game would make where it is missing would stay in
// memory, but none is ever missing.
#include "machine/libretro/data_files.h"

#include "machine/memory_files.h"

namespace machine::libretro {

DataFiles& builtInDataFiles() {
    static MemoryFiles files = [] {
        MemoryFiles built;
        for (const DataFile& file : kDataFiles)
            built.hold(file.name,
                       std::string(reinterpret_cast<const char*>(file.bytes), file.size));
        return built;
    }();
    return files;
}

} // namespace machine::libretro
