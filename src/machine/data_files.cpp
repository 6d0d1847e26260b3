// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/data_files.h"

#include "machine/dos.h"
#include "machine/os/file_streams.h"

namespace machine {
namespace {

// Sends the game's file opens to a replaceable source: dos::fopenRead and dos::fopenNew ask
// whatever `current` points to, which is the disk until useDataFiles swaps it.
class DiskFiles final : public DataFiles {
  public:
    FILE* openToRead(const char* name) override { return os::openRegularToRead(name); }
    FILE* createNew(const char* name) override { return os::createNewToWrite(name); }
};

DiskFiles disk;
DataFiles* current = &disk;

} // namespace

DataFiles& diskFiles() {
    return disk;
}

void useDataFiles(DataFiles& files) {
    // Only the address is kept, so a shorter-lived object would leave `current` dangling.
    current = &files;
}

DataFiles& dataFiles() {
    return *current;
}

} // namespace machine

namespace dos {

FILE* fopenRead(const char* name) {
    return machine::dataFiles().openToRead(name);
}

FILE* fopenNew(const char* name) {
    return machine::dataFiles().createNew(name);
}

} // namespace dos
