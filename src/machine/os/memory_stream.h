// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A stream of the C library on a file held in memory, for data files that a program carries
// inside itself or serves to the game many times a second (machine/memory_files.h).
#include <cstdio>
#include <string>

namespace machine::os {

// A stream on `bytes`, which stay where they are while it is open, answering the C library's
// calls as a regular file opened with `mode` does: "rb" reads from the start, "wb" empties them
// and writes; a seek may go past the end, a read there gets nothing, a write there leaves zeros
// between; a read on a stream opened for writing, or a write on one opened for reading, fails and
// sets the stream's error. Null, with errno, for another mode or when it cannot be had. On
// Windows, whose C library has no stream over memory, a stream to read is a copy of the bytes in
// a temporary file, and one to write cannot be had.
FILE* openMemoryStream(std::string& bytes, const char* mode);

} // namespace machine::os
