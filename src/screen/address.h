// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
#include <cstdint>

// The frame-buffer offset of pixel (x, y), in 16 bits: coordinates off the screen wrap within
// the 64 KB segment.
inline uint16_t pixelAddress(int x, int y) {
    return static_cast<uint16_t>(y * 320 + x);
}
