// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Makes the desktop icon from the title picture: the round play field at its centre, with the
// fort and the rings of wall, seen at the 4:3 of the screen, transparent outside its rim. As a
// PNG of one size, or as the Windows program's icon: an ICO holding the sizes Windows shows.
// usage: mkicon epic2.sbm SIZE icon.png
//        mkicon epic2.sbm ico icon.ico
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine/picture/png.h"
#include "machine/picture/vgapalette.h"

namespace {

constexpr int kWidth = 320, kRows = 199; // the picture file's rows: 160 bytes, two pixels each
constexpr double kPixelHeight = 1.2;     // a row's height on the 4:3 screen, in pixel widths
// The field in the title picture: its centre and the outer edge of its rim, in pixel widths.
constexpr double kCentreX = 160, kCentreY = 130, kRim = 80.5;
constexpr int kSamples = 4; // per icon pixel, across and down

bool readPicture(const char* path, std::vector<uint8_t>& pixels) {
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::vector<uint8_t> packed(kWidth / 2 * kRows);
    bool whole = std::fread(packed.data(), 1, packed.size(), f) == packed.size();
    std::fclose(f);
    pixels.resize(kWidth * kRows);
    for (size_t i = 0; i < packed.size(); ++i) {
        pixels[2 * i] = packed[i] >> 4;
        pixels[2 * i + 1] = packed[i] & 15;
    }
    return whole;
}

// The icon of size x size pixels, in 8-bit RGBA, each pixel the mean of kSamples x kSamples
// points of the picture (as the screen shows it once the title has faded in).
std::vector<uint8_t> drawIcon(const std::vector<uint8_t>& pixels, const uint8_t (*palette)[3],
                              int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    double step = 2 * kRim / size / kSamples;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[3] = {}, inside = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    double dx = -kRim + ((x * kSamples + sx) + 0.5) * step;
                    double dy = -kRim + ((y * kSamples + sy) + 0.5) * step;
                    if (std::hypot(dx, dy) > kRim)
                        continue;
                    int px = static_cast<int>(std::floor(kCentreX + dx));
                    int py = static_cast<int>(std::floor(kCentreY + dy / kPixelHeight));
                    const uint8_t* c = palette[pixels[py * kWidth + px]];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (c[k] << 2) | (c[k] >> 4);
                    inside += 1;
                }
            uint8_t* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>(inside > 0 ? std::lround(sum[k] / inside) : 0);
            out[3] = static_cast<uint8_t>(std::lround(255 * inside / (kSamples * kSamples)));
        }
    return rgba;
}

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8 & 0xFF);
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An ICO file of PNG images (Windows Vista and later read them at every size): its header, one
// directory entry per image (a width or height of 256 is written as 0), then the images.
std::vector<uint8_t> icoFile(const std::vector<uint8_t>& pixels, const uint8_t (*palette)[3]) {
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};
    constexpr size_t kCount = sizeof sizes / sizeof sizes[0];
    std::vector<std::vector<uint8_t>> images;
    for (int size : sizes)
        images.push_back(machine::encodePng(size, size, 4, drawIcon(pixels, palette, size).data()));
    std::vector<uint8_t> ico;
    put16(ico, 0); // reserved
    put16(ico, 1); // an icon, not a cursor
    put16(ico, kCount);
    uint32_t offset = 6 + 16 * kCount;
    for (size_t i = 0; i < kCount; ++i) {
        ico.push_back(sizes[i] & 0xFF);
        ico.push_back(sizes[i] & 0xFF);
        ico.push_back(0); // no colour table
        ico.push_back(0); // reserved
        put16(ico, 1);    // colour planes
        put16(ico, 32);   // bits per pixel
        put32(ico, static_cast<uint32_t>(images[i].size()));
        put32(ico, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images)
        ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
}

} // namespace

int main(int argc, char** argv) {
    bool ico = argc == 4 && std::strcmp(argv[2], "ico") == 0;
    int size = argc == 4 && !ico ? std::atoi(argv[2]) : 0;
    if (!ico && (size < 16 || size > 1024)) {
        std::fprintf(stderr, "usage: mkicon epic2.sbm SIZE icon.png\n"
                             "       mkicon epic2.sbm ico icon.ico\n");
        return 2;
    }
    std::vector<uint8_t> pixels;
    if (!readPicture(argv[1], pixels)) {
        std::fprintf(stderr, "mkicon: cannot read %s\n", argv[1]);
        return 1;
    }
    // The colours as they stand once the title has faded in: the six fading ones end at 42.
    uint8_t palette[256][3];
    machine::loadDefaultPalette(palette);
    for (int index : {1, 4, 7, 10, 14, 15})
        for (uint8_t& c : palette[index])
            c = c > 42 ? 42 : c;

    bool written =
        ico ? writeFile(argv[3], icoFile(pixels, palette))
            : machine::writePng(argv[3], size, size, 4, drawIcon(pixels, palette, size).data());
    if (!written) {
        std::fprintf(stderr, "mkicon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
