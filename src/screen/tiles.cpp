// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// 6x6 tiles and tile text.
#include <cstdio>

#include "machine/dos.h"
#include "screen/address.h"
#include "screen/painter.h"

void Painter::Put6x6(int x, int y, int n) {
    const char* tile = pic + 36 * n;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            dos::poke(pixelAddress(x + col, y + row), static_cast<uint8_t>(tile[row * 6 + col]));
}

void Painter::Get6x6(int x1, int y1, int n) {
    char* tile = pic + 36 * n;
    for (int yy = y1; yy < y1 + 6; ++yy)
        for (int xx = x1; xx < x1 + 6; ++xx)
            *tile++ = static_cast<char>(dos::peek(pixelAddress(xx, yy)));
}

void Painter::Color6x6(int x, int y, int n, char c) {
    const char* tile = pic + 36 * n;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 6; ++col)
            dos::poke(pixelAddress(x + col, y + row),
                      tile[row * 6 + col] == 0 ? 0 : static_cast<uint8_t>(c));
}

namespace {

// Text runs on a 7-pixel grid; a glyph that would start at x 314 or beyond goes to the start of
// the next row, and the rows stop at 183. Each character is tile code - 32.
template <class DrawTile> void writeText(int x, int y, const char* msg, DrawTile draw) {
    for (; *msg; ++msg) {
        if (x >= 314) {
            x = 0;
            y += 7;
            if (y >= 185)
                y = 183;
        }
        draw(x, y, static_cast<signed char>(*msg) - 32);
        x += 7;
    }
}

} // namespace

void Painter::Write(int x, int y, const char* msg) {
    writeText(x, y, msg, [this](int tx, int ty, int n) { Put6x6(tx, ty, n); });
}

void Painter::Write(int x, int y, const char* msg, char c) {
    writeText(x, y, msg, [this, c](int tx, int ty, int n) { Color6x6(tx, ty, n, c); });
}

// The score is shown ten times its stored value: a nonzero number gets one more 0.
void Painter::Write(int x, int y, unsigned num) {
    char text[8];
    uint16_t value = static_cast<uint16_t>(num);
    std::snprintf(text, sizeof text, value ? "%u0" : "%u", value);
    Write(x, y, text);
}

void Painter::Write(int x, int y, unsigned num, char c) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<uint16_t>(num));
    Write(x, y, text, c);
}
