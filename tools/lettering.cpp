// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "lettering.h"

#include <vector>

namespace {

// A glyph as a square of cells, set where the glyph shows.
struct Bitmap {
    int size;
    std::vector<bool> cells;

    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < size && y < size && cells[y * size + x];
    }
};

Bitmap glyph(const TileSheet& font, char c) {
    Bitmap bitmap{kTileSize, std::vector<bool>(kTileSize * kTileSize)};
    for (int i = 0; i < kTileSize * kTileSize; ++i)
        bitmap.cells[i] = font[36 * (c - ' ') + i] != 0;
    return bitmap;
}

// Doubles the bitmap, filling the inner corner of each diagonal step (the EPX rule), so that
// staircases become slopes and square corners become rounded.
Bitmap doubled(const Bitmap& in) {
    Bitmap out{2 * in.size, std::vector<bool>(4 * in.size * in.size)};
    for (int y = 0; y < in.size; ++y)
        for (int x = 0; x < in.size; ++x) {
            bool p = in.at(x, y), a = in.at(x, y - 1), b = in.at(x + 1, y);
            bool c = in.at(x - 1, y), d = in.at(x, y + 1);
            int o = 2 * y * out.size + 2 * x;
            out.cells[o] = (c == a && c != d && a != b) ? a : p;
            out.cells[o + 1] = (a == b && a != c && b != d) ? b : p;
            out.cells[o + out.size] = (d == c && d != b && c != a) ? c : p;
            out.cells[o + out.size + 1] = (b == d && b != a && d != c) ? d : p;
        }
    return out;
}

} // namespace

bool hasGlyph(char c) {
    return c >= ' ' && c <= 'Z';
}

void drawText(Canvas& canvas, const TileSheet& font, const std::string& text, Paint paint, int x,
              int y, int sx, int sy, bool smooth) {
    for (char c : text) {
        Bitmap bitmap = glyph(font, c);
        int cx = sx, cy = sy;
        while (smooth && cx % 2 == 0 && cy % 2 == 0 && bitmap.size < 4 * kTileSize) {
            bitmap = doubled(bitmap);
            cx /= 2;
            cy /= 2;
        }
        for (int row = 0; row < bitmap.size; ++row)
            for (int col = 0; col < bitmap.size; ++col)
                if (bitmap.at(col, row))
                    canvas.rect(paint, x + col * cx, y + row * cy, cx, cy);
        x += kTileSize * sx;
    }
}
