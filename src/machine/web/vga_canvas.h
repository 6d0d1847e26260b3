// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The page's picture in the VGA monitor's look: made by the machine as the window makes it
// (VgaScaler), at the canvas's size on the screen in the screen's own pixels, once per picture
// shown and only in the rows that changed; the page puts those rows on its canvas as they are,
// and the browser shows the canvas one to one. A browser that drew the look itself, over the
// enlarged 320x200 canvas, would do so all over again each time the picture changed.
#include <cstdint>
#include <vector>

#include "machine/picture/vga_scaler.h"

namespace machine::web {

class VgaCanvas {
  public:
    // The largest picture made; a larger canvas on the screen is enlarged the rest of the way
    // by the browser.
    static constexpr int kMaxWidth = 3840, kMaxHeight = 2880;

    // Shows `pixels` (320x200 palette indices) through `colours` (opaque, in the canvas's order:
    // red in the lowest byte) at width x height: all of it when `all` (new colours, a new size,
    // the look just chosen), else the rows that changed since the last picture shown.
    void show(const uint8_t* pixels, const uint32_t* colours, int width, int height, bool all);

  private:
    // Makes and hands to the page the rows that show game rows first..last.
    void draw(const uint8_t* pixels, const uint32_t* colours, int first, int last);

    VgaScaler scaler_;
    std::vector<uint32_t> picture_;
    uint8_t shown_[VgaScaler::kWidth * VgaScaler::kHeight] = {};
};

} // namespace machine::web
