// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Keeps what the machine answers the program as a recording. An answer is stored when it differs
// from the last answer of its kind, or when its time is one a playback cannot work out by itself
// (input came during a poll's nap); every other answer is the last one of its kind again.
#include <cstdint>
#include <string>
#include <vector>

#include "machine/recording/recording.h"
#include "machine/recording/recording_writer.h"

namespace machine {

class Recorder {
  public:
    Recorder(const recording::Header& header, recording::Writer::Sink sink,
             recording::Writer::Copy copy = nullptr);

    // The answer to machine call `call`, given at `at`.
    void answer(recording::Kind kind, const int64_t (&value)[3], uint64_t call, int64_t at,
                bool timed);
    void command(recording::Kind kind, uint64_t call, int64_t at);
    // The run ends at call `call`: by the program itself, or from outside during that call.
    void end(int status, bool byProgram, uint64_t call, int64_t at);
    bool ended() const { return ended_; }
    // Whether some of it could not be kept; then where what was kept stops.
    bool failed() const { return writer_.failed(); }
    uint64_t keptBytes() const { return writer_.sentBytes(); }
    int64_t keptUntil() const { return writer_.sentUntil(); }

    // Sends the records held back once the oldest has waited kHoldMicros, so that a program
    // killed outright loses no more than that.
    void tick(int64_t now);

    // The chunk that would end the recording at call `call` now (see Writer::closingChunk).
    std::vector<uint8_t> closingChunk(uint64_t call, int64_t at) const;

    static constexpr int64_t kHoldMicros = 250000;

  private:
    void add(const recording::Record& record);

    recording::Writer writer_;
    bool known_[recording::kLastKind + 1] = {};
    recording::Record last_[recording::kLastKind + 1];
    int64_t heldSince_ = -1;
    bool ended_ = false;
};

// Where a recording goes when it is written to a file: each chunk with one write, at once.
class FileSink {
  public:
    // Makes the file, only where no file of that name is (so never over another file, a device
    // or the terminal); check ok().
    explicit FileSink(const std::string& path);
    ~FileSink();
    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; } // why it could not be made
    bool write(const uint8_t* data, size_t size);

  private:
    int fd_ = -1;
    std::string path_;
    std::string error_;
};

// Where a recording goes when it is kept in memory (the page's, the libretro core's): all of it
// so far, and at any moment a copy that is a whole recording ending there.
class MemorySink {
  public:
    void write(const uint8_t* data, size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The bytes so far and, while `recorder` (which writes here) has not ended, the chunk that
    // would end the run at call `call` at `at`.
    std::vector<uint8_t> snapshot(const Recorder& recorder, uint64_t call, int64_t at) const;

  private:
    std::vector<uint8_t> bytes_;
};

} // namespace machine
