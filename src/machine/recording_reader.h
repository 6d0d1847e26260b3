// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Reads a recording, trusting nothing in it: every length, count and value is checked before
// it is used, and the first problem is reported with the byte where it was found.
#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/recording.h"

namespace machine::recording {

struct Problem {
    std::string what;
    uint64_t offset = 0;
};

// Reads a whole recording. Returns false with the first problem when the bytes are not a
// recording this program can play. A recording that was cut off (its program killed) is not a
// problem: `out.ended` is false and `out.records` holds the records of every whole chunk.
bool parse(const uint8_t* data, size_t size, Recording& out, Problem& problem);
bool readFile(const std::string& path, Recording& out, Problem& problem);

// Whether the data files in the current directory are those the recording was made with.
bool checkDataFiles(const Header& header, Problem& problem);

} // namespace machine::recording
