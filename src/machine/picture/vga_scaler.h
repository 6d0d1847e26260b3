// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The 320x200 picture at any size as a VGA monitor showed it: the card sent each of the 200 rows
// twice, so the monitor drew 400 scan lines, each a band of light with a darker gap to the next,
// and its beam blurred the edges between pixels a little from side to side. Each window row is
// the light of the scan lines that cross it; a bright colour's beam is wider (it blooms, as a
// real one did), and the lines are brightened to make up for their gaps, so the picture is about
// as bright as the sharp one. Made on the CPU, as the sharp picture is, for the rows that changed.
#include <cstdint>
#include <vector>

#include "machine/picture/widened_rows.h"

namespace machine {

class VgaScaler {
  public:
    static constexpr int kWidth = 320, kHeight = 200, kScanLines = 2 * kHeight;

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
    // The game rows a window row shows (b == a when it is one).
    struct Row {
        uint16_t a, b;
    };
    static std::vector<WidenedRows::Tap> softTaps(int width);

    WidenedRows columns_;
    std::vector<Row> rows_;
    // For each window row, what each level (0..255) of a colour component of game row a gives
    // there, then what it gives of game row b: the light of the row's part of their scan lines.
    std::vector<uint8_t> levels_;
};

} // namespace machine
