// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Display modes, pixels and lines.
#include <cstdlib>

#include "machine/dos.h"
#include "screen/address.h"
#include "screen/painter.h"

void Painter::GoGraph() {
    dos::setVideoMode(0x13);
}

void Painter::GoNoGraph() {
    dos::setVideoMode(0x03);
}

void Painter::Dot(int x, int y, int color) {
    dos::poke(pixelAddress(x, y), static_cast<uint8_t>(color));
}

void Painter::Xdot(int x, int y, int color) {
    uint16_t a = pixelAddress(x, y);
    dos::poke(a, static_cast<uint8_t>(dos::peek(a) ^ color));
}

char Painter::GetByte(int x, int y) {
    return static_cast<char>(dos::peek(pixelAddress(x, y)));
}

void Painter::GoLine(int x, int y, int x2, int y2, int d, int c) {
    LLine(x, y, x2, y2, d, c);
    LLine(x2, y2, x, y, d, c);
}

// 16-bit fixed point with 7 fraction bits. The dots come at 0, d, d - 1, ..., 2 steps from the
// start, so the dot one step out is left for the line drawn from the other end.
void Painter::LLine(int x, int y, int x2, int y2, int d, int c) {
    uint16_t sx = static_cast<uint16_t>(static_cast<uint16_t>(std::abs(x - x2) * 128) /
                                        static_cast<uint16_t>(d));
    uint16_t sy = static_cast<uint16_t>(static_cast<uint16_t>(std::abs(y - y2) * 128) /
                                        static_cast<uint16_t>(d));
    uint16_t stepx = x < x2 ? sx : static_cast<uint16_t>(-sx);
    uint16_t stepy = y < y2 ? sy : static_cast<uint16_t>(-sy);
    const uint16_t x0 = static_cast<uint16_t>(x * 128), y0 = static_cast<uint16_t>(y * 128);
    uint16_t px = x0, py = y0;
    for (int k = d; k > 0; --k) {
        Dot(px >> 7, py >> 7, c);
        px = static_cast<uint16_t>(x0 + k * stepx);
        py = static_cast<uint16_t>(y0 + k * stepy);
    }
}

// 32-bit fixed point with 15 fraction bits and a 16-bit step; d + 2 dots, the last one step
// beyond the end.
void Painter::Eline(int x1, int y1, int xl, int yl, int d, int c) {
    int32_t px = int32_t{x1} * 32768, py = int32_t{y1} * 32768;
    const int32_t ex = int32_t{xl} * 32768, ey = int32_t{yl} * 32768;
    const int16_t stepx = static_cast<int16_t>((ex - px) / d);
    const int16_t stepy = static_cast<int16_t>((ey - py) / d);
    for (int a = 0; a <= d; ++a) {
        Dot(px / 32768, py / 32768, c);
        px += stepx;
        py += stepy;
    }
    Dot(px / 32768, py / 32768, c);
}
