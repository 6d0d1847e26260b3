// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Files served from memory, for the programs that run the game many times a second (the
// benchmark, the fuzz targets, the soak). The game opens its picture once per row, and on this
// kind of machine the system calls of one open, seek, read and close cost more than the rest
// of a row's work; a tmpfs directory saves none of them. Such a program is linked with the
// machine layer's file opens and the C library's stream calls wrapped (ld --wrap, see
// CMakeLists.txt and memfiles_wrap.cpp): a call on a served name, or on a stream opened so, is
// answered here; any other goes on as before. Nothing of the game changes.
//
// A served file behaves as a regular file does under the C library: "r" reads from the start,
// "w" empties it, "x" finds it existing; a seek may go past the end, a read there gets nothing,
// a short read copies what there is; a read on a stream opened for writing, or a write on one
// opened for reading, fails and sets the stream's error. Other modes ("a", "+") are not served:
// asking for one stops the program with a message.
#include <cstddef>
#include <cstdio>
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
// How often a served file was opened: a program checks with it that the game's own file calls
// are the ones wrapped (were they not, the game would quietly read the disk instead).
long opens();

// The stream calls on served files. A stream opened here is one of a few fixed slots, so no
// call allocates.
bool serves(const char* name);
bool owns(const FILE* stream);
FILE* open(const char* name, const char* mode); // a served name
size_t read(void* buffer, size_t size, size_t count, FILE* stream);
int seek(FILE* stream, long offset, int whence);
int put(int c, FILE* stream);
int error(FILE* stream);
int close(FILE* stream);

} // namespace memfiles
