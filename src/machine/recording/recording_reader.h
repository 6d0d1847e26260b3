// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Reads a recording, trusting nothing in it: every length, count and value is checked before
// it is used, and the first problem is reported with the byte where it was found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/recording/recording.h"

namespace machine::recording {

struct Problem {
    std::string what;
    uint64_t offset = 0;
};

// The longest file taken for a recording: a run of a day and more at the busiest (about 20 KB a
// minute with the mouse moving all the time). Anything longer is refused unread.
constexpr uint64_t kLongestRecording = uint64_t{32} << 20;
// A run reaches no further: a week of play, and no more machine calls than one a nanosecond
// (and a start's worth).
constexpr int64_t kLongestRun = int64_t{7} * 24 * 3600 * 1000000;
constexpr uint64_t kCallsPerMicrosecond = 1000;
constexpr uint64_t kCallsAtOnce = uint64_t{1} << 24;

// Reads a whole recording. Returns false with the first problem when the bytes are not a
// recording this program can play. A recording that was cut off (its program killed) is not a
// problem: `out.ended` is false and `out.records` counts the records of every whole chunk.
bool parse(std::vector<uint8_t> bytes, Recording& out, Problem& problem);
bool parse(const uint8_t* data, size_t size, Recording& out, Problem& problem);
// Reads the file at `path`: only a regular file, opened without waiting, its header judged
// before the rest is read, and no more than kLongestRecording bytes.
bool readFile(const std::string& path, Recording& out, Problem& problem);

// Whether the data files in the current directory are those the recording was made with. A
// picture the program would have made itself ("0", made where none was) counts as the missing
// one it stands for, either way.
bool checkDataFiles(const Header& header, Problem& problem);

// The records of a recording that parse accepted, front to back.
class Records {
  public:
    explicit Records(const Recording& recording) : recording_(recording) {}
    // The next record; false after the last.
    bool next(Record& out);

    // What each record is stored relative to, and what may follow it.
    struct State {
        uint64_t call = 0;
        int64_t at = 0;
        int64_t clock = 0;
        bool answered = false; // the current call has its answer
    };

  private:
    const Recording& recording_;
    State state_;
    uint64_t taken_ = 0;
    size_t at_ = 0;       // the next record's byte
    size_t chunkEnd_ = 0; // the end of the records of the chunk being read
};

} // namespace machine::recording
