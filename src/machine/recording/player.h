// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The records of a recording in the order a playback meets them, and the answer last given to
// each kind of call.
#include <cstdint>
#include <string>
#include <utility>

#include "machine/recording/recording.h"
#include "machine/recording/recording_reader.h"

namespace machine {

class Player {
  public:
    explicit Player(recording::Recording recording);
    Player(const Player&) = delete; // its records are read from its own recording
    Player& operator=(const Player&) = delete;

    const recording::Header& header() const { return recording_.header; }
    // The next record, or null when all have been played.
    const recording::Record* next() const { return more_ ? &next_ : nullptr; }
    // Moves past the next record; an answer becomes the last of its kind.
    void advance();
    // The answer given last to a call of this kind, or null before the first.
    const recording::Record* last(recording::Kind kind) const;
    // Whether the recording holds its end marker (a run killed outright leaves none).
    bool complete() const { return recording_.ended; }
    // The bytes of its whole chunks: where a recording cut short stops.
    uint64_t size() const { return recording_.bytes.size(); }
    // The playback stopped at `at`, where the program and the recording parted (out of step, or
    // the records of a recording cut short all played): what follows is not the recorded run.
    // `byte` is where in the file, `note` why, in the words the playback says it.
    struct Stop {
        int64_t at = -1;
        bool cut = false; // the records ran out: the recording has no end marker
        uint64_t byte = 0;
        std::string note;
    };
    void stopped(Stop stop) { stop_ = std::move(stop); }
    // Where it stopped, or -1 while it holds (and when it ended where the run ended).
    int64_t stoppedAt() const { return stop_.at; }
    const Stop& stop() const { return stop_; }

  private:
    recording::Recording recording_;
    recording::Records records_{recording_};
    recording::Record next_;
    bool more_ = false;
    recording::Record last_[recording::kLastKind + 1];
    bool answered_[recording::kLastKind + 1] = {};
    Stop stop_;
};

} // namespace machine
