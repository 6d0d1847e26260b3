// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The VGA monitor's look: about as bright as the sharp picture in every colour and at every
// size, two scan lines a game row with a darker gap between them where the window has the rows
// to show it, the edges between pixels a little soft, and a change of a few game rows made again
// in just the window rows that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "machine/picture/look_scaler.h"
#include "machine/picture/sharp_scaler.h"
#include "machine/picture/vga_scaler.h"

namespace {

using machine::Look;
using machine::LookScaler;
using machine::SharpScaler;
using machine::VgaScaler;

struct Picture {
    int width, height;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    int channel(int x, int y, int shift) const {
        return static_cast<int>(pixels[static_cast<size_t>(y) * width + x] >> shift & 0xFF);
    }
    double mean(int shift) const {
        double sum = 0;
        for (uint32_t p : pixels)
            sum += p >> shift & 0xFF;
        return sum / pixels.size();
    }
};

template <typename Scaler>
Picture scaled(Scaler& scaler, const uint8_t* pixels, const uint32_t* colours) {
    Picture out{scaler.width(), scaler.height(), {}};
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    scaler.scale(pixels, colours, 0, out.height - 1, reinterpret_cast<uint8_t*>(out.pixels.data()),
                 out.width * 4);
    return out;
}

struct Size {
    int width, height;
};

const Size kSizes[] = {{320, 240}, {533, 400},  {640, 480},   {666, 500},
                       {960, 720}, {1280, 960}, {1707, 1280}, {1920, 1440}};

// Red, green and blue each at its own level, so that a component read in the wrong place shows.
TEST(VgaScaler, KeepsEachColourAboutAsBrightAsTheSharpPicture) {
    std::vector<uint8_t> pixels(64000, 1);
    for (Size s : kSizes) {
        VgaScaler vga;
        vga.resize(s.width, s.height);
        for (uint32_t colour : {0x155580u, 0x80AAD0u, 0xD0FF55u, 0xFFFFFFu, 0x550000u}) {
            uint32_t colours[256] = {};
            colours[1] = 0xFF000000u | colour;
            Picture p = scaled(vga, pixels.data(), colours);
            for (int shift : {16, 8, 0}) {
                double level = colour >> shift & 0xFF;
                EXPECT_NEAR(p.mean(shift), level, level * 0.06 + 0.5)
                    << s.width << "x" << s.height << " colour " << std::hex << colour << " shift "
                    << std::dec << shift;
            }
        }
    }
}

// A window row's light, down the middle of a picture of one grey.
std::vector<int> column(const Picture& p) {
    std::vector<int> rows;
    for (int y = 0; y < p.height; ++y)
        rows.push_back(p.channel(p.width / 2, y, 8));
    return rows;
}

// In each game row's window rows, split where its two lines meet, each half has a brightest row
// (its line's middle), and between the two a row darker than both by a fifth at least.
TEST(VgaScaler, DrawsEachGameRowAsTwoScanLinesWithAGapBetween) {
    std::vector<uint8_t> pixels(64000, 1);
    uint32_t colours[256] = {};
    colours[1] = 0xFFAAAAAAu;
    for (Size s : {Size{1280, 960}, Size{1600, 1200}, Size{2560, 1920}, Size{3840, 2880}}) {
        VgaScaler vga;
        vga.resize(s.width, s.height);
        std::vector<int> light = column(scaled(vga, pixels.data(), colours));
        double pitch = s.height / 400.0; // window rows a scan line
        for (int row = 0; row < 200; ++row) {
            int top = static_cast<int>(2 * row * pitch),
                meet = static_cast<int>((2 * row + 1) * pitch);
            int bottom = std::min(static_cast<int>((2 * row + 2) * pitch), s.height - 1);
            auto upper = std::max_element(light.begin() + top, light.begin() + meet + 1);
            auto lower = std::max_element(light.begin() + meet, light.begin() + bottom + 1);
            ASSERT_LT(upper + 1, lower) << s.width << "x" << s.height << " game row " << row;
            int gap = *std::min_element(upper + 1, lower);
            EXPECT_LT(gap, 0.8 * std::min(*upper, *lower))
                << s.width << "x" << s.height << " game row " << row;
        }
    }
}

// Where a scan line has less than a window row to itself its gaps would only flicker between
// rows: such a picture shows the lines' mean light.
TEST(VgaScaler, LeavesTheGapsOutWhereTheWindowHasNoRowsForThem) {
    std::vector<uint8_t> pixels(64000, 1);
    uint32_t colours[256] = {};
    colours[1] = 0xFFAAAAAAu;
    for (Size s : {Size{320, 240}, Size{533, 400}, Size{800, 600}}) {
        VgaScaler vga;
        vga.resize(s.width, s.height);
        std::vector<int> light = column(scaled(vga, pixels.data(), colours));
        auto [low, high] = std::minmax_element(light.begin(), light.end());
        EXPECT_LE(*high - *low, 1) << s.width << "x" << s.height;
        EXPECT_NEAR(*low, 0xAA, 1);
    }
}

// Game columns of black and white in turn, 4 window columns each: the middle two are the game
// pixel's own, the outer two take something of the neighbour's.
TEST(VgaScaler, SoftensTheEdgesBetweenPixelsALittle) {
    std::vector<uint8_t> pixels(64000);
    for (int i = 0; i < 64000; ++i)
        pixels[i] = static_cast<uint8_t>(i % 2);
    uint32_t colours[256] = {0xFF000000u, 0xFFFFFFFFu};
    VgaScaler vga;
    vga.resize(1280, 960);
    Picture soft = scaled(vga, pixels.data(), colours);
    int y = 3; // the middle of a scan line
    int peak = soft.channel(5, y, 0);
    EXPECT_GT(peak, 200);
    for (int x = 1; x < 319; ++x) {
        int own = x % 2 ? peak : 0;
        EXPECT_EQ(soft.channel(4 * x + 1, y, 0), own) << "game column " << x;
        EXPECT_EQ(soft.channel(4 * x + 2, y, 0), own) << "game column " << x;
        for (int edge : {4 * x, 4 * x + 3}) {
            int v = soft.channel(edge, y, 0);
            EXPECT_TRUE(v > 0 && v < peak) << "window column " << edge << ": " << v;
            EXPECT_EQ(std::abs(v - own) < peak / 2, true) << "window column " << edge << ": " << v;
        }
    }
}

// Every window row made again for a change of game rows first..last is among those
// rowsShowing names, and making just those gives the whole picture made afresh.
TEST(VgaScaler, MakesAChangeAgainInTheRowsThatShowIt) {
    std::vector<uint8_t> before(64000), after;
    for (int i = 0; i < 64000; ++i)
        before[i] = static_cast<uint8_t>((i * 7 + i / 320) % 251);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305);
    for (Size s : kSizes) {
        VgaScaler vga;
        vga.resize(s.width, s.height);
        for (auto [firstRow, lastRow] : {std::pair{0, 0}, {57, 58}, {120, 120}, {199, 199}}) {
            after = before;
            for (int row = firstRow; row <= lastRow; ++row)
                std::fill_n(after.begin() + row * 320, 320, 250);
            Picture old = scaled(vga, before.data(), colours);
            Picture fresh = scaled(vga, after.data(), colours);
            int first = -1, last = -1;
            vga.rowsShowing(firstRow, lastRow, first, last);
            ASSERT_LE(first, last);
            for (int y = 0; y < s.height; ++y) {
                auto row = [&](const Picture& p) {
                    return std::vector<uint32_t>(p.pixels.begin() + y * s.width,
                                                 p.pixels.begin() + (y + 1) * s.width);
                };
                if (row(old) != row(fresh)) {
                    EXPECT_TRUE(y >= first && y <= last)
                        << s.width << "x" << s.height << " window row " << y;
                }
            }
            Picture patched = old;
            vga.scale(
                after.data(), colours, first, last,
                reinterpret_cast<uint8_t*>(&patched.pixels[static_cast<size_t>(first) * s.width]),
                s.width * 4);
            EXPECT_EQ(patched.pixels, fresh.pixels) << s.width << "x" << s.height;
        }
    }
}

TEST(LookScaler, SwitchesLookAtTheSameSize) {
    std::vector<uint8_t> pixels(64000);
    for (int i = 0; i < 64000; ++i)
        pixels[i] = static_cast<uint8_t>(i % 199);
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x030201);
    LookScaler look;
    look.resize(1280, 960);
    SharpScaler sharp;
    sharp.resize(1280, 960);
    VgaScaler vga;
    vga.resize(1280, 960);
    EXPECT_EQ(look.look(), Look::Sharp);
    EXPECT_EQ(scaled(look, pixels.data(), colours).pixels,
              scaled(sharp, pixels.data(), colours).pixels);
    look.setLook(Look::Vga);
    EXPECT_EQ(look.width(), 1280);
    EXPECT_EQ(look.height(), 960);
    EXPECT_EQ(scaled(look, pixels.data(), colours).pixels,
              scaled(vga, pixels.data(), colours).pixels);
    look.setLook(Look::Sharp);
    EXPECT_EQ(scaled(look, pixels.data(), colours).pixels,
              scaled(sharp, pixels.data(), colours).pixels);
}

} // namespace
