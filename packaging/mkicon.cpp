// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Makes the desktop icon from the title picture: the round play field at its centre, with the
// fort and the rings of wall, seen at the 4:3 of the screen, transparent outside its rim.
// usage: mkicon epic2.sbm SIZE icon.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

} // namespace

int main(int argc, char** argv) {
    int size = argc == 4 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "usage: mkicon epic2.sbm SIZE icon.png\n");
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
    if (!machine::writePng(argv[3], size, size, 4, rgba.data())) {
        std::fprintf(stderr, "mkicon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
