// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/best_overlay.h"

#include <cstdint>

#include "machine/sdl/best_text.h"

namespace machine::sdl {
namespace {

// Keeps a timed notice and a held-key table as separate state and works out afresh, each time it
// is asked, which of the two is to be shown. The table wins while it is held, and the notice's
// time runs on underneath. The times given to notice() and expire() must come from the same clock.
constexpr uint32_t kNoticeColour = 0xFFFF55;

} // namespace

void BestOverlay::table(const runs::Table* table, std::string run, Footer footer) {
    table_ = table;
    run_ = std::move(run);
    footer_ = std::move(footer);
}

void BestOverlay::notice(std::string text, int64_t now) {
    notice_ = std::move(text);
    noticeUntil_ = now + kNoticeMicros;
}

bool BestOverlay::expire(int64_t now) {
    if (notice_.empty() || now < noticeUntil_)
        return false;
    notice_.clear();
    // A notice that runs out behind the held table changes nothing on the screen.
    return !held_;
}

int64_t BestOverlay::due() const {
    return notice_.empty() ? INT64_MAX : noticeUntil_;
}

BestOverlay::Showing BestOverlay::showing() const {
    return held_ ? Showing::Table : notice_.empty() ? Showing::Nothing : Showing::Notice;
}

std::vector<TextLine> BestOverlay::lines() const {
    switch (showing()) {
    case Showing::Table: {
        static const runs::Table kNone;
        return tableLines(table_ ? *table_ : kNone, run_, footer_ ? footer_() : "");
    }
    case Showing::Notice:
        return {{{notice_, kNoticeColour}}};
    default:
        return {};
    }
}

} // namespace machine::sdl
