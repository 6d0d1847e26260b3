// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/widened_rows.h"

#include <utility>

namespace machine {

void WidenedRows::setTaps(std::vector<Tap> taps) {
    taps_ = std::move(taps);
    for (auto& l : lines_)
        l.assign(taps_.size(), 0);
    forget();
}

const uint32_t* WidenedRows::line(const uint8_t* pixels, const uint32_t* colours, int row) {
    for (int i = 0; i < 2; ++i)
        if (row_[i] == row)
            return lines_[i].data();
    // Window rows go down the picture: the line of the upper game row is the one done with.
    int slot = row_[0] <= row_[1] ? 0 : 1;
    row_[slot] = row;
    const uint8_t* source = pixels + row * kWidth;
    uint32_t* out = lines_[slot].data();
    // Neighbours of one colour, as most are, need no mixing.
    for (const Tap& t : taps_) {
        uint8_t a = source[t.a], b = source[t.b];
        *out++ = a == b ? colours[a] : mixColours(colours[a], colours[b], t.weight);
    }
    return lines_[slot].data();
}

} // namespace machine
