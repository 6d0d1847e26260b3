// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Game rows widened to a window's width, through one tap a window column: what every look of the
// enlarged picture starts from. The last two rows widened are kept, as window rows go down the
// picture and most of them show a game row that the one above showed too.
#include <cstdint>
#include <vector>

namespace machine {

// Colour a (0xAARRGGBB) mixed with b by weight/256, opaque.
inline uint32_t mixColours(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t keep = 256 - weight;
    uint32_t redBlue = ((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8 & 0xFF00FFu;
    uint32_t green = ((a & 0x00FF00u) * keep + (b & 0x00FF00u) * weight) >> 8 & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

// The window rows that show any game row from firstRow to lastRow, where window row y is made
// from game rows rows[y].a to rows[y].b (a <= b, both growing down the window): first to last,
// none when last < first.
template <class Row>
void windowRowsShowing(const std::vector<Row>& rows, int firstRow, int lastRow, int& first,
                       int& last) {
    int height = static_cast<int>(rows.size());
    first = 0;
    while (first < height && rows[first].b < firstRow)
        ++first;
    last = height - 1;
    while (last >= 0 && rows[last].a > lastRow)
        --last;
}

class WidenedRows {
  public:
    static constexpr int kWidth = 320;

    // One window column's source: game pixel a, mixed with its neighbour b by weight/256.
    struct Tap {
        uint16_t a, b;
        uint16_t weight;
    };

    void setTaps(std::vector<Tap> taps);
    int width() const { return static_cast<int>(taps_.size()); }
    // The colours may have changed: no row widened before is kept.
    void forget() { row_[0] = row_[1] = -1; }
    // Game row `row` of `pixels` (320 palette indices a row) widened through `colours`.
    const uint32_t* line(const uint8_t* pixels, const uint32_t* colours, int row);

  private:
    std::vector<Tap> taps_;
    std::vector<uint32_t> lines_[2];
    int row_[2] = {-1, -1};
};

} // namespace machine
