// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The 320x200 picture at any size, sharp: every game pixel becomes a block of whole window
// pixels, and only a window pixel that straddles two game pixels mixes their colours. This is
// what enlarging by the next whole factor and smoothing down to the size gives, done once on
// the CPU for the rows that changed, so that the renderer has only a copy to make.
#include <cstdint>
#include <vector>

namespace machine {

class SharpScaler {
  public:
    static constexpr int kWidth = 320, kHeight = 200;

    void resize(int width, int height);
    int width() const { return static_cast<int>(columns_.size()); }
    int height() const { return static_cast<int>(rows_.size()); }

    // The window rows, first to last, that show anything of game rows firstRow..lastRow.
    void rowsShowing(int firstRow, int lastRow, int& first, int& last) const;

    // Writes window rows first..last from `pixels` (320x200 palette indices) through `colours`
    // (0xAARRGGBB); `out` points at window row `first`, rows `pitch` bytes apart.
    void scale(const uint8_t* pixels, const uint32_t* colours, int first, int last, uint8_t* out,
               int pitch);

  private:
    // One window pixel's source: game pixel a, mixed with its neighbour b by weight/256.
    struct Tap {
        uint16_t a, b;
        uint16_t weight;
    };
    static std::vector<Tap> taps(int from, int to);
    // Game row `row` widened to the window's width, kept for the next window row.
    const uint32_t* line(const uint8_t* pixels, const uint32_t* colours, int row);

    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> lines_[2];
    int lineRow_[2] = {-1, -1};
};

} // namespace machine
