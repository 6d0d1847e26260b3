// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Notes each game of a run while it plays, live or replayed, from what the game keeps in its
// shared values: it looks at them at every machine call and never changes what the game sees.
//
// A game is on from the first call that finds no game over and a level of 1 to 10 after a
// menu, and over at the call that finds the game over (the level then is the one reached; 11
// means Ctrl+End ended it). Its score is final when the menu polls the keyboard again (the
// tally of the landed wall runs between), and each ring cleared is seen: every landing makes a
// call after it (its sound, or the pause that stands for it).
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/game.h"
#include "machine/results/results.h"

namespace machine::results {

class Watcher {
  public:
    explicit Watcher(const GameView& view) : view_(view) {}

    // Every machine call, at its start; `keyPoll` for a look at the keyboard (kbhit).
    void look(int64_t now, bool keyPoll);
    // The run ended at `now`: a game still on is cut off there.
    void finish(int64_t now);

    // The games over so far, in the order they were played.
    const std::vector<Game>& games() const { return games_; }
    // Called with each game as soon as its score is final.
    std::function<void(const Game&)> onGame;

  private:
    enum class Phase { Menu, Playing, Tally };
    void done(Ending ending);

    GameView view_;
    Phase phase_ = Phase::Menu;
    Game game_;
    int lastRings_ = 0;
    std::vector<Game> games_;
};

} // namespace machine::results
