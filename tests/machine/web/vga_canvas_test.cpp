// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The page's picture in the VGA look: the first picture, new colours and a new size are sent
// whole, a change in rows far apart only as the window rows that show them, and the canvas then
// holds what a picture sent whole holds. Runs natively; the page's canvas is a recorder here.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/picture/vga_scaler.h"
#include "machine/web/page.h"
#include "machine/web/vga_canvas.h"

namespace {

struct Canvas {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::vector<std::pair<int, int>> sent; // first row and count of each call
} canvas;

} // namespace

extern "C" void zarvok_page_present_rows(const uint32_t* rgba, int width, int height, int first,
                                         int count) {
    if (width != canvas.width || height != canvas.height) {
        canvas.width = width;
        canvas.height = height;
        canvas.pixels.assign(static_cast<size_t>(width) * height, 0);
    }
    std::memcpy(&canvas.pixels[static_cast<size_t>(first) * width],
                rgba + static_cast<size_t>(first) * width, sizeof(uint32_t) * width * count);
    canvas.sent.emplace_back(first, count);
}

namespace {

class VgaCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = {};
        for (int i = 0; i < 64000; ++i)
            pixels[i] = static_cast<uint8_t>((i * 7 + i / 320) % 97);
        for (int i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x020301);
    }
    // What a picture sent whole gives at this size.
    std::vector<uint32_t> whole(int width, int height) {
        machine::web::VgaCanvas fresh;
        Canvas kept = canvas;
        fresh.show(pixels, colours, width, height, true);
        std::vector<uint32_t> made = canvas.pixels;
        canvas = kept;
        return made;
    }
    uint8_t pixels[64000];
    uint32_t colours[256];
    machine::web::VgaCanvas vga;
};

TEST_F(VgaCanvasTest, SendsAChangeAsTheRowsThatShowIt) {
    vga.show(pixels, colours, 1440, 1080, false);
    ASSERT_EQ(canvas.sent, (std::vector<std::pair<int, int>>{{0, 1080}})) << "the first, whole";
    canvas.sent.clear();
    vga.show(pixels, colours, 1440, 1080, false);
    EXPECT_TRUE(canvas.sent.empty()) << "nothing changed";

    for (int row : {3, 150})
        std::memset(pixels + row * 320, 200, 320);
    vga.show(pixels, colours, 1440, 1080, false);
    ASSERT_EQ(canvas.sent.size(), 2u);
    machine::VgaScaler scaler;
    scaler.resize(1440, 1080);
    for (size_t i = 0; i < 2; ++i) {
        int first = 0, last = 0;
        scaler.rowsShowing(i ? 150 : 3, i ? 150 : 3, first, last);
        EXPECT_EQ(canvas.sent[i], std::make_pair(first, last - first + 1));
    }
    EXPECT_EQ(canvas.pixels, whole(1440, 1080));

    canvas.sent.clear();
    colours[200] = 0xFF00FF00u;
    vga.show(pixels, colours, 1440, 1080, true);
    EXPECT_EQ(canvas.sent, (std::vector<std::pair<int, int>>{{0, 1080}})) << "new colours";
    EXPECT_EQ(canvas.pixels, whole(1440, 1080));
}

TEST_F(VgaCanvasTest, ANewSizeIsSentWholeAndAHugeOneKeptToTheLargest) {
    vga.show(pixels, colours, 1440, 1080, false);
    canvas.sent.clear();
    vga.show(pixels, colours, 1000, 750, false);
    EXPECT_EQ(canvas.width, 1000);
    EXPECT_EQ(canvas.sent, (std::vector<std::pair<int, int>>{{0, 750}}));
    EXPECT_EQ(canvas.pixels, whole(1000, 750));
    vga.show(pixels, colours, 10000, 7500, false);
    EXPECT_EQ(canvas.width, machine::web::VgaCanvas::kMaxWidth);
    EXPECT_EQ(canvas.height, machine::web::VgaCanvas::kMaxHeight);
}

} // namespace
