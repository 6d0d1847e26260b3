// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The records of a recording in the order a playback meets them, and the answer last given to
// each kind of call.
#include <cstdint>

#include "machine/recording.h"

namespace machine {

class Player {
  public:
    explicit Player(recording::Recording recording);

    const recording::Header& header() const { return recording_.header; }
    // The next record, or null when all have been played.
    const recording::Record* next() const;
    // Moves past the next record; an answer becomes the last of its kind.
    void advance();
    // The answer given last to a call of this kind, or null before the first.
    const recording::Record* last(recording::Kind kind) const;
    // Whether the recording holds its end marker (a run killed outright leaves none).
    bool complete() const { return recording_.ended; }

  private:
    recording::Recording recording_;
    size_t next_ = 0;
    const recording::Record* last_[recording::kLastKind + 1] = {};
};

} // namespace machine
