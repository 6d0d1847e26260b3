// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Recordings in the web page: every run is recorded into memory, and the page can save it at any
// time as a file (a copy that ends where the run is); when a game of it is over, the page is
// given such a copy to keep among its runs. A recording the page was given is played instead of
// the player's input. The files are the same as those of the window version.
#include "machine/game.h"

namespace machine {
class WebBackend;
}

namespace machine::web {

// With "--play FILE" in the arguments, plays FILE; otherwise records the run, watching the games
// played in it through `view`. Returns the exit status when the program must end (a recording
// it cannot play, said on stderr), else -1.
int recordOrPlay(int argc, char** argv, WebBackend& backend, const GameView& view);

} // namespace machine::web
