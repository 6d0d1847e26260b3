// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The dial watch, part of the board watch: the lower dial's inner circle and the dots drawn on
// it. The dots of the outermost ring (range 82) are XORed into the dial, most of them onto the
// inner circle, so that erasing them gives the circle back. After every draw and every erase of
// a segment during a game, each pixel that those dots can reach, and each pixel of the circle,
// must hold what lies beneath (the circle's colour 21, or black) XOR the colours of all range-82
// dots of either table that are drawn there now and not yet erased. Several dots can share a
// pixel and cancel. The dots of range 92 are plain dots: twelve of them fall on the circle,
// and a pixel one of them was drawn on holds its colour, or black once it is erased.

namespace watch::dial {

// A game begins on a freshly drawn backdrop; its tables are cn and sn.
void startGame(float* cn, float* sn);
// The game is over: nothing is watched until the next one.
void endGame();

} // namespace watch::dial
