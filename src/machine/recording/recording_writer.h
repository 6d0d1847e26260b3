// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Writes a recording: the header at once, then the records in chunks, each chunk sent whole
// with its checksum, so that a file cut off anywhere still holds every chunk sent before.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/recording/recording.h"

namespace machine::recording {

class Writer {
  public:
    // Takes bytes in order; returns false when they could not be kept (the writer stops).
    using Sink = std::function<bool(const uint8_t* data, size_t size)>;
    // Takes the same bytes as the sink, whether or not the sink failed: a second place the
    // recording goes (the runs kept beside --record FILE), which looks after its own failures.
    using Copy = std::function<void(const uint8_t* data, size_t size)>;

    Writer(const Header& header, Sink sink, Copy copy = nullptr);

    // Adds a record to the chunk being made. Records come in the order of their calls.
    void add(const Record& record);
    // Sends the chunk made so far, if it holds anything.
    void flush();

    bool failed() const { return failed_; }
    bool pending() const { return !chunk_.empty(); }
    // How far what was sent whole goes: its bytes, and the time of its last record.
    uint64_t sentBytes() const { return sentBytes_; }
    int64_t sentUntil() const { return sentPosition_.at; }

    // The chunk flush would send with `end` added: appended to the bytes sent so far it makes a
    // whole recording that ends here. The writer itself goes on as before.
    std::vector<uint8_t> closingChunk(const Record& end) const;

  private:
    // What each record is stored relative to: the record before it, the clock before it.
    struct Position {
        uint64_t call = 0;
        int64_t at = 0;
        int64_t clock = 0;
    };
    static void encode(std::vector<uint8_t>& out, Position& position, const Record& record);
    static std::vector<uint8_t> frame(const std::vector<uint8_t>& records);
    void send(const std::vector<uint8_t>& bytes);

    Sink sink_;
    Copy copy_;
    bool failed_ = false;
    Position position_;     // after the last record added
    Position sentPosition_; // after the last record sent whole
    uint64_t sentBytes_ = 0;
    std::vector<uint8_t> chunk_;
};

// The header's bytes.
std::vector<uint8_t> encodeHeader(const Header& header);

} // namespace machine::recording
