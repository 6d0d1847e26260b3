// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A recorded run: every answer the machine gave the program that came from the world outside
// (keys, the shift byte, the mouse driver, the clock), in order, each with the machine call it
// answered and the time it was given, and the port's own commands at their places. Frames and
// sounds are never stored: the program makes them again from the same answers. The file format
// is described in docs/recording-format.md; recording_writer and recording_reader are the only
// code that knows it.
#include <cstdint>
#include <string>
#include <vector>

namespace machine::recording {

constexpr uint16_t kFormatVersion = 1;

// What a record holds. The numbers are the file's.
enum class Kind : uint8_t {
    KeyHit = 1,      // kbhit: 0 or 1
    Key = 2,         // getch: the byte
    Shift = 3,       // the BIOS shift byte
    MouseReset = 4,  // -1 a driver answered, 0 none
    MouseStatus = 5, // x, y, buttons
    MouseMotion = 6, // mickeys x, y
    Clock = 7,       // BIOS ticks
    Screenshot = 8,  // the port saved the picture (F12)
    Fullscreen = 9,  // the port switched fullscreen (Alt+Enter)
    End = 10,        // the run ended: its status, and 1 when the program ended by itself
};
constexpr int kLastKind = 10;

bool isAnswer(Kind kind);
bool isCommand(Kind kind);
const char* kindName(Kind kind);

struct Record {
    Kind kind = Kind::End;
    uint64_t call = 0;     // the machine call it belongs to, counted from 1
    int64_t at = 0;        // microseconds since the program started
    int64_t value[3] = {}; // the answer; End: status, ended by the program (1) or not (0)
    uint64_t offset = 0;   // where it starts in the file, for messages

    bool sameAnswer(const Record& other) const {
        return value[0] == other.value[0] && value[1] == other.value[1] &&
               value[2] == other.value[2];
    }
};

// The three data files the program reads, in this order.
constexpr int kDataFiles = 3;
extern const char* const kDataFileNames[kDataFiles];

constexpr uint64_t kChecksummedBytes = 1 << 20;

struct DataFile {
    bool present = false;
    uint64_t size = 0;
    uint32_t crc = 0; // CRC-32 of the first kChecksummedBytes (the program reads far fewer)
    bool operator==(const DataFile& o) const {
        return present == o.present && size == o.size && crc == o.crc;
    }
};

struct Header {
    uint16_t format = kFormatVersion;
    std::string program;                  // the version of the program that recorded
    DataFile files[kDataFiles];           // as they were when the run started
    uint64_t fileOffset[kDataFiles] = {}; // where each one's entry is in the file
};

// A recording as read: its bytes, checked whole; its records are taken from them one at a time
// (recording_reader.h's Records), so that a long recording costs no more than its file.
struct Recording {
    Header header;
    std::vector<uint8_t> bytes; // the header and every whole chunk
    size_t headerBytes = 0;
    uint64_t records = 0; // how many the chunks hold
    int64_t length = 0;   // the time of the last record: how long the run lasted
    bool ended = false;   // the end marker is there
    uint64_t size = 0;    // bytes read
};

// The data files in the current directory, as a header records them: a name that is not a
// regular file is no data file, as for the program.
void takeDataFiles(DataFile (&files)[kDataFiles]);

} // namespace machine::recording
