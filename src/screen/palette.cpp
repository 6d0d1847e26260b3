// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Palette effects: fades out of a screen and into a picture. Each step is a round of single
// palette-entry reads and writes, as the video BIOS offers them.
#include <algorithm>

#include "machine/dos.h"
#include "screen/painter.h"

namespace {

// The six colours a picture fades in with.
const int kFading[6] = {1, 4, 7, 10, 14, 15};

// About three quarters: 63 runs 46, 34, 25, 18, 13, 9, 6, 4.
uint8_t darken(uint8_t v) {
    return static_cast<uint8_t>(v / 2 + v / 4);
}

void darkenEntry(int index) {
    uint8_t r, g, b;
    dos::getPaletteEntry(index, r, g, b);
    dos::setPaletteEntry(index, darken(r), darken(g), darken(b));
}

} // namespace

void Painter::FadeOut() {
    // The colours on the screen, in the order first met: 0 and at most 49 others.
    uint8_t list[50] = {0};
    int count = 1;
    for (unsigned a = 0; a < 64000 && count < 50; ++a) {
        uint8_t v = dos::peek(static_cast<uint16_t>(a));
        if (v != 0 && std::find(list, list + count, v) == list + count)
            list[count++] = v;
    }
    uint8_t saved[50][3];
    for (int i = 1; i < count; ++i)
        dos::getPaletteEntry(list[i], saved[i][0], saved[i][1], saved[i][2]);
    for (int step = 0; step < 8; ++step)
        for (int i = 1; i < count; ++i)
            darkenEntry(list[i]);
    for (unsigned a = 0; a < 64000; ++a)
        dos::poke(static_cast<uint16_t>(a), 0);
    for (int i = 1; i < count; ++i)
        dos::setPaletteEntry(list[i], saved[i][0], saved[i][1], saved[i][2]);
}

void Painter::FadeOut(int n) {
    uint8_t r0, g0, b0;
    dos::getPaletteEntry(n, r0, g0, b0);
    for (int step = 0; step < 7; ++step)
        darkenEntry(n);
    dos::setPaletteEntry(n, r0, g0, b0);
}

void Painter::InScreen1() {
    for (int i = 0; i < 6; ++i) {
        dos::getPaletteEntry(kFading[i], r[i], g[i], b[i]);
        dos::setPaletteEntry(kFading[i], 0, 0, 0);
    }
}

// 43 steps, so a component above 42 ends at 42.
void Painter::InScreen2() {
    for (int j = 0; j <= 42; ++j)
        for (int i = 0; i < 6; ++i)
            dos::setPaletteEntry(kFading[i], std::min<int>(r[i], j), std::min<int>(g[i], j),
                                 std::min<int>(b[i], j));
}
