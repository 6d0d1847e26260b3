// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/picture.h"

#include "machine/picture/crc32.h"

namespace machine {

std::vector<uint8_t> pictureRgb(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    uint8_t colours[256][3];
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k)
            colours[i][k] = widenComponent(palette[i][k]);
    std::vector<uint8_t> rgb(kPictureWidth * kPictureHeight * 3);
    for (int a = 0; a < kPictureWidth * kPictureHeight; ++a)
        for (int k = 0; k < 3; ++k)
            rgb[3 * a + k] = colours[pixels[a]][k];
    return rgb;
}

void pictureXrgb(const uint8_t* pixels, const uint8_t (*palette)[3], uint32_t* out) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = uint32_t{widenComponent(palette[i][0])} << 16 |
                     uint32_t{widenComponent(palette[i][1])} << 8 | widenComponent(palette[i][2]);
    for (int a = 0; a < kPictureWidth * kPictureHeight; ++a)
        out[a] = colours[pixels[a]];
}

uint32_t pictureChecksum(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    std::vector<uint8_t> rgb = pictureRgb(pixels, palette);
    return crc32(rgb.data(), rgb.size());
}

} // namespace machine
