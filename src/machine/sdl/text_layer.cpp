// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/text_layer.h"

#include <algorithm>

#include "machine/sdl/port_font.h"

namespace machine::sdl {
namespace {

// Dark enough that the letters stand out of any picture, which still shows through; framed in
// grey, so that it stands out of black too.
constexpr uint32_t kBox = 0xE0000000u, kFrame = 0xFF555555u;

size_t letters(const TextLine& line) {
    size_t n = 0;
    for (const Span& span : line)
        n += span.text.size();
    return n;
}

} // namespace

int layerWidth(const std::vector<TextLine>& lines) {
    size_t widest = 0;
    for (const TextLine& line : lines)
        widest = std::max(widest, letters(line));
    return static_cast<int>(widest + 2) * kCellWidth;
}

int layerHeight(const std::vector<TextLine>& lines) {
    return static_cast<int>(lines.size() + 2) * kCellHeight;
}

int fittingScale(const std::vector<TextLine>& lines, int width, int height, int most) {
    int w = layerWidth(lines), h = layerHeight(lines);
    int scale = std::min(width / w, height / h);
    return std::clamp(scale, 1, std::max(1, most));
}

TextLayer drawLayer(const std::vector<TextLine>& lines, int scale) {
    TextLayer layer;
    layer.width = layerWidth(lines) * scale;
    layer.height = layerHeight(lines) * scale;
    layer.pixels.assign(static_cast<size_t>(layer.width) * layer.height, kFrame);
    for (int y = scale; y < layer.height - scale; ++y)
        std::fill_n(&layer.pixels[static_cast<size_t>(y) * layer.width + scale],
                    layer.width - 2 * scale, kBox);
    // The letter sits in the top left of its cell, a pixel in from its top.
    auto dot = [&layer, scale](int x, int y, uint32_t argb) {
        for (int dy = 0; dy < scale; ++dy)
            std::fill_n(
                &layer.pixels[static_cast<size_t>(y * scale + dy) * layer.width + x * scale], scale,
                argb);
    };
    for (size_t row = 0; row < lines.size(); ++row) {
        int column = 1;
        for (const Span& span : lines[row]) {
            uint32_t argb = 0xFF000000u | (span.colour & 0xFFFFFFu);
            for (char c : span.text) {
                const uint8_t* glyph = glyphOf(c);
                int left = column * kCellWidth, top = static_cast<int>(row + 1) * kCellHeight + 1;
                for (int y = 0; y < kGlyphHeight; ++y)
                    for (int x = 0; x < kGlyphWidth; ++x)
                        if (glyph[y] & (1 << (kGlyphWidth - 1 - x)))
                            dot(left + x, top + y, argb);
                ++column;
            }
        }
    }
    return layer;
}

} // namespace machine::sdl
