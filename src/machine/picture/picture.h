// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The 320x200 picture as it is seen: each palette index through the palette, 6-bit components
// widened to 8 bits. Screenshots, clips and frame checksums all take it from here.
#include <cstdint>
#include <vector>

namespace machine {

constexpr int kPictureWidth = 320, kPictureHeight = 200;

// A 6-bit palette component as the screen shows it, 8 bits wide: 63 is full brightness, 255.
constexpr uint8_t widenComponent(uint8_t v6) {
    return static_cast<uint8_t>((v6 << 2) | (v6 >> 4));
}

// 320x200 8-bit RGB, rows top down.
std::vector<uint8_t> pictureRgb(const uint8_t* pixels, const uint8_t (*palette)[3]);

// The same picture as 0RGB words (8 bits a component, red highest), as libretro's frontends
// take it: 320x200 of them into `out`.
void pictureXrgb(const uint8_t* pixels, const uint8_t (*palette)[3], uint32_t* out);

// The CRC-32 of that RGB picture: two pictures that look alike have the same checksum.
uint32_t pictureChecksum(const uint8_t* pixels, const uint8_t (*palette)[3]);

} // namespace machine
