// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board watch: checks the game's invariants while the real program plays, without a line
// of the game changed. A program linked with it has a few of the game's own calls wrapped at
// link time (ld --wrap, see CMakeLists.txt): every falling step (Wall::move), ring completion,
// landing score, FadeOut, Game and Options passes through here first.
//
// After each falling step: top in 0..247; every value of both tables in 0..3; every slot of the
// landed table at its ring's range and with its ring's bounds; every angle in use in 0..511;
// the score below 63999; the unseen tail of the frame buffer (64000..65535) untouched. After
// each FadeOut: the palette as it was before it. After each drawing and erasing of a segment in
// a game: the lower dial's inner circle (dial_watch.h).
#include <cstdint>
#include <string>

class Wall;

namespace watch {

struct Counts {
    long games = 0;       // Game calls
    long lost = 0;        // games that ended lost rather than with Ctrl+End
    long steps = 0;       // falling steps
    long landings = 0;    // segments that landed (the landing score)
    long rings = 0;       // rings completed
    long fades = 0;       // FadeOut calls
    int highestLevel = 0; // of a falling step
    unsigned highestScore = 0;
    long dialDraws = 0;  // range-82 dots drawn in the lower dial (dial_watch.h)
    long dialErases = 0; // and erased
    long dialFaults = 0; // dial pixels found wrong
};

// Totals since the program started.
extern Counts counts;

// Called with a description of each broken invariant. The default prints it to stderr and
// aborts, which is what a fuzzer wants.
extern void (*report)(const std::string& finding);

// Where the program is now.
bool inGame();
const Wall* board(); // the board of the running game once it has made a falling step
bool inOptions();
int16_t levelAtStart(); // Level when the current or last Game began

// A new program run: nothing is in progress.
void restart();

} // namespace watch
