// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Which boards a stored game enters, for both databases.
#include <vector>

#include "board/storage/storage.h"

namespace board {

struct BoardKey {
    int difficulty;
    Period period;
    UnixMillis start;
};

struct BoardEntered {
    BoardKey key;
    const StoredGame* game;
};

// A game lost or ended by the player enters the board of its difficulty for all time, for its
// month and for its week; a game the run cut off enters none. The boards the games of a run
// enter, in one order for every run (by difficulty and period, each board's games in the order
// played), so that two runs stored at once never wait for each other's rows in turn.
std::vector<BoardEntered> boardsEntered(const std::vector<StoredGame>& games, UnixMillis playedAt);

} // namespace board
