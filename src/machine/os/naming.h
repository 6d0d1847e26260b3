// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The system's part of a file written whole (os/whole_file.h): hidden names nobody else uses, and
// a file given its real name over another of that name or only where there is none.
#include <string>

namespace machine::os {

// A part of a name that no other name made by this process, nor by any other running, has:
// this process's number and a serial.
std::string uniqueMark();

// Creates the hidden file at `path` as createNew (os/files.h) does, and on Windows one that can
// be removed while it is open, as an interruption removes it (Windows removes no file opened
// otherwise). Returns a descriptor, or -1 with errno.
int createHidden(const std::string& path, unsigned permissions);

// Gives the file at `from` the name `to`, over a file of that name, in one step.
bool nameReplacing(const std::string& from, const std::string& to);

// Gives the file at `from` the name `to`, unless a file of that name exists (errno EEXIST).
bool nameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace machine::os
