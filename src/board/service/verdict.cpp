// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/service/verdict.h"

#include "machine/printable.h"

namespace board {

using machine::results::Ending;
using machine::results::Game;
using machine::results::RecordingState;
using machine::results::Report;

std::optional<std::string> refusal(const Report& r, const std::string& version) {
    std::string at = " (byte " + std::to_string(r.byte) + ")";
    std::string note = machine::printable(r.note);
    switch (r.state) {
    case RecordingState::Damaged:
        return "not a recording this board can read: " + note + at;
    case RecordingState::OtherDataFiles:
        return "made with other data files than the game's own: " + note + at;
    default:
        break;
    }
    // Another version may play another game from the same answers: what its replay here says
    // proves nothing of what was played there.
    if (r.version != version)
        return "recorded by version " + machine::printable(r.version) +
               " of the game; this board vouches only for version " + version;
    if (r.state == RecordingState::Cut)
        return "cut off: it has no end marker (the program was stopped before the run ended)" + at;
    if (r.state == RecordingState::OutOfStep)
        return "out of step: it is not a run of this game as it plays (" + note + ")" + at;
    for (const Game& g : r.games)
        if (g.ending != Ending::CutOff)
            return std::nullopt;
    return std::string("no finished game in it: a game goes on the board once it is lost or "
                       "ended with Ctrl+End");
}

} // namespace board
