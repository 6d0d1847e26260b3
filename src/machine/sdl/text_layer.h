// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the window says over the game's picture, as a picture of its own: lines of the port's
// letters (port_font.h) on a dark, framed box that the picture shows through, enlarged by a whole
// number so that its pixels stay square and sharp. It is made once for each change of what is said,
// never for a frame, and laid over the game's picture in the window alone: the frame buffer,
// screenshots and recordings never hold it.
#include <cstdint>
#include <string>
#include <vector>

namespace machine::sdl {

// Letters in one colour (0xRRGGBB).
struct Span {
    std::string text;
    uint32_t colour;
};
using TextLine = std::vector<Span>;

// A letter takes a cell of 6 x 9 pixels (its 5 x 7 and the gaps); the box has a margin of a
// cell all round the text.
constexpr int kCellWidth = 6, kCellHeight = 9;

struct TextLayer {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB, row by row
};

// The size of `lines` drawn at scale 1, the box included.
int layerWidth(const std::vector<TextLine>& lines);
int layerHeight(const std::vector<TextLine>& lines);
// The largest scale from 1 to `most` at which `lines` fit in width x height; 1 when none does.
int fittingScale(const std::vector<TextLine>& lines, int width, int height, int most);

TextLayer drawLayer(const std::vector<TextLine>& lines, int scale);

} // namespace machine::sdl
