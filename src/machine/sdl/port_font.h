// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The port's own letters, for what the window says over the game's picture: capitals, digits and
// a little punctuation, each 5 pixels wide and 7 high, in the blocky manner of the game's tiles
// but drawn for the port (the game's own tiles stay the game's).
#include <cstdint>

namespace machine::sdl {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

// The rows of the glyph of `c`, top first, bit 4 the leftmost pixel. A small letter is drawn as
// its capital, a character the font lacks as a question mark.
const uint8_t* glyphOf(char c);

} // namespace machine::sdl
