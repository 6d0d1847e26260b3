// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The 320x200 picture at any size, sharp: every game pixel becomes a block of whole window
// pixels, and only a window pixel that straddles two game pixels mixes their colours. This is
// what enlarging by the next whole factor and smoothing down to the size gives, done once on
// the CPU for the rows that changed, so that the renderer has only a copy to make.
#include <cstdint>
#include <vector>

#include "machine/picture/widened_rows.h"

namespace machine {

class SharpScaler {
  public:
    static constexpr int kWidth = 320, kHeight = 200;

    void resize(int width, int height);
    int width() const { return columns_.width(); }
    int height() const { return static_cast<int>(rows_.size()); }

    // The window rows, first to last, that show anything of game rows firstRow..lastRow.
    void rowsShowing(int firstRow, int lastRow, int& first, int& last) const;

    // Writes window rows first..last from `pixels` (320x200 palette indices) through `colours`
    // (0xAARRGGBB); `out` points at window row `first`, rows `pitch` bytes apart.
    void scale(const uint8_t* pixels, const uint32_t* colours, int first, int last, uint8_t* out,
               int pitch);

  private:
    using Tap = WidenedRows::Tap;
    static std::vector<Tap> taps(int from, int to);

    WidenedRows columns_;
    std::vector<Tap> rows_;
};

} // namespace machine
