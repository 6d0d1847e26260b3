// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/vgapalette.h"

#include <cstring>

namespace machine {

void loadDefaultPalette(uint8_t palette[256][3]) {
    static const uint8_t kText[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                         {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                         {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                         {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Each hue block walks the colour wheel through five levels from `low` to `high`.
    static const uint8_t kLevels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};

    std::memset(palette, 0, 256 * 3);
    std::memcpy(palette, kText, sizeof kText);
    for (int i = 0; i < 16; ++i)
        palette[16 + i][0] = palette[16 + i][1] = palette[16 + i][2] = kGrey[i];

    int n = 32;
    for (const auto& l : kLevels) {
        const uint8_t lo = l[0], hi = l[4];
        auto put = [&](uint8_t r, uint8_t g, uint8_t b) {
            palette[n][0] = r;
            palette[n][1] = g;
            palette[n][2] = b;
            ++n;
        };
        for (int i = 0; i <= 4; ++i) // blue to magenta
            put(l[i], lo, hi);
        for (int i = 3; i >= 0; --i) // magenta to red
            put(hi, lo, l[i]);
        for (int i = 1; i <= 4; ++i) // red to yellow
            put(hi, l[i], lo);
        for (int i = 3; i >= 0; --i) // yellow to green
            put(l[i], hi, lo);
        for (int i = 1; i <= 4; ++i) // green to cyan
            put(lo, hi, l[i]);
        for (int i = 3; i >= 1; --i) // cyan back toward blue
            put(lo, l[i], hi);
    }
}

} // namespace machine
