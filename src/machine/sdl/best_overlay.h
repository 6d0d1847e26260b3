// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the window lays over the game's picture about the player's best runs: the notice of a
// game that entered the table, for a few seconds, and the whole table while F1 is held (over the
// notice, which is back when F1 is let go if its time is not up).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/runs/table.h"
#include "machine/sdl/text_layer.h"

namespace machine::sdl {

class BestOverlay {
  public:
    static constexpr int64_t kNoticeMicros = 5000000;

    // The table F1 shows (null: none is known, and it shows as empty), the run being played,
    // whose entries stand out, and what gives the line under it as it is shown ("" for none:
    // a run may stop being kept on the way). The table is kept by the caller.
    using Footer = std::function<std::string()>;
    void table(const runs::Table* table, std::string run, Footer footer);
    // A notice shown from `now` for kNoticeMicros.
    void notice(std::string text, int64_t now);
    // F1 pressed (true) or let go.
    void hold(bool held) { held_ = held; }
    // The notice's time is up at `now`: true when that changes what is shown.
    bool expire(int64_t now);
    // When expire() has something to do next; INT64_MAX when nothing.
    int64_t due() const;

    enum class Showing { Nothing, Notice, Table };
    Showing showing() const;
    // The lines of what is shown (none for nothing).
    std::vector<TextLine> lines() const;

  private:
    const runs::Table* table_ = nullptr;
    std::string run_;
    Footer footer_;
    std::string notice_;
    int64_t noticeUntil_ = 0;
    bool held_ = false;
};

} // namespace machine::sdl
