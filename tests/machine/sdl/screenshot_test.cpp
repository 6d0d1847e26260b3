// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// F12 saves the picture as a PNG, one pixel per pixel through the palette, in either look of the
// window, and the game never sees the key.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels; // r, g, b per pixel
};

uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

int paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Reads an 8-bit RGB PNG without interlace, every filter type.
Rgb readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    Rgb image;
    std::vector<uint8_t> deflated;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = be32(&file[at]);
        std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const uint8_t* data = &file[at + 8];
        if (type == "IHDR") {
            image.width = static_cast<int>(be32(data));
            image.height = static_cast<int>(be32(data + 4));
            if (data[8] != 8 || data[9] != 2 || data[12] != 0)
                return {};
        } else if (type == "IDAT") {
            deflated.insert(deflated.end(), data, data + length);
        }
        at += 12 + length;
    }
    size_t stride = static_cast<size_t>(image.width) * 3;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, deflated.data(), deflated.size()) != Z_OK ||
        rawSize != raw.size())
        return {};
    image.pixels.resize(stride * image.height);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        uint8_t* out = &image.pixels[y * stride];
        const uint8_t* up = y > 0 ? out - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 3 ? out[i - 3] : 0, b = up ? up[i] : 0, c = up && i >= 3 ? up[i - 3] : 0;
            int predictor[] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
            out[i] = static_cast<uint8_t>(line[1 + i] + predictor[line[0] % 5]);
        }
    }
    return image;
}

std::vector<fs::path> pngsIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png")
            found.push_back(entry.path());
    return found;
}

void pushKey(SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}

// Draws a picture in colours of every index, one the default palette lacks among them, presses
// F12 (held: one picture) and compares the one file saved with the frame buffer.
void expectF12SavesTheFrameBuffer(const fs::path& shots) {
    for (unsigned a = 0; a < 64000; ++a)
        dos::poke(static_cast<uint16_t>(a), static_cast<uint8_t>((a * 7 + a / 320) % 256));
    dos::setPaletteEntry(3, 63, 1, 32); // a colour the default palette does not have
    pushKey(SDL_SCANCODE_F12, true);
    pushKey(SDL_SCANCODE_F12, true, true); // a held key takes one picture
    pushKey(SDL_SCANCODE_F12, false);
    dos::delay(30);
    EXPECT_FALSE(dos::kbhit());

    std::vector<fs::path> saved = pngsIn(shots);
    ASSERT_EQ(saved.size(), 1u);
    Rgb png = readPng(saved[0].string());
    ASSERT_EQ(png.width, 320);
    ASSERT_EQ(png.height, 200);
    int wrong = 0;
    for (int i = 0; i < 64000; ++i) {
        uint8_t r, g, b;
        dos::getPaletteEntry(dos::peek(static_cast<uint16_t>(i)), r, g, b);
        const uint8_t* p = &png.pixels[i * 3];
        wrong += p[0] != ((r << 2) | (r >> 4)) || p[1] != ((g << 2) | (g >> 4)) ||
                 p[2] != ((b << 2) | (b >> 4));
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST_F(SdlTest, F12SavesTheFrameBufferThroughThePalette) {
    open();
    expectF12SavesTheFrameBuffer(shots);
}

// The window's look is the monitor's, never the picture's.
TEST_F(SdlTest, F12SavesTheGamesOwnPictureInTheVgaLookToo) {
    machine::PortOptions options;
    options.look = machine::Look::Vga;
    open(options);
    expectF12SavesTheFrameBuffer(shots);
}

TEST_F(SdlTest, EachPressTakesANewFile) {
    open();
    for (int n = 0; n < 2; ++n) {
        pushKey(SDL_SCANCODE_F12, true);
        pushKey(SDL_SCANCODE_F12, false);
        settle();
    }
    EXPECT_EQ(pngsIn(shots).size(), 2u);
}
