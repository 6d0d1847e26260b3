// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The C library's streams on named files, safe whatever a name stands for: the data files on
// the disk (machine/data_files.h).
#include <cstdio>

namespace machine::os {

// fopen's "rb" that never waits (opening a FIFO would wait for a writer for ever) and gives only
// a regular file: a directory, FIFO, socket or device counts as a file that cannot be opened. No
// device becomes the controlling terminal. Null when it cannot.
FILE* openRegularToRead(const char* name);

// fopen's "wb" for a name that does not exist yet: an existing file is never emptied. Null when
// it cannot.
FILE* createNewToWrite(const char* name);

} // namespace machine::os
