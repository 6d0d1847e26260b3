// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Large text in pictures, drawn with the glyphs of the tile sheet.
#include <string>

#include "canvas.h"
#include "tilesheet.h"

// Whether the tile sheet has a glyph for c (space and '!' to 'Z').
bool hasGlyph(char c);

// Draws text from (x, y), each glyph pixel sx x sy pixels, one glyph every 6 x sx pixels. Smooth
// text has its diagonals and corners rounded off in steps of half a glyph pixel, or a quarter
// where sx and sy are multiples of 4 (they must be even).
void drawText(Canvas& canvas, const TileSheet& font, const std::string& text, Paint paint, int x,
              int y, int sx, int sy, bool smooth);
