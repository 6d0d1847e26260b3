// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The rows of a new 320x200 picture that differ from the one on show, in runs. A game often
// changes a few rows far apart (a segment falling, the dials): each run is enlarged again on its
// own, never the rows between, but for a row or two, which would cost as much as the enlarged
// rows the two runs share.
#include <cstdint>
#include <cstring>

namespace machine {

// Copies each run of rows of `pixels` that differ from `shown` into `shown` and then calls
// each(first, last) for it. Returns false when no row differed.
template <typename Each> bool eachChangedRun(const uint8_t* pixels, uint8_t* shown, Each each) {
    constexpr int kWidth = 320, kHeight = 200;
    auto same = [&](int row) {
        return std::memcmp(pixels + row * kWidth, shown + row * kWidth, kWidth) == 0;
    };
    bool any = false;
    for (int first = 0; first < kHeight; ++first) {
        if (same(first))
            continue;
        int last = first;
        for (int row = first + 1; row < kHeight && row - last <= 2; ++row)
            if (!same(row))
                last = row;
        std::memcpy(shown + first * kWidth, pixels + first * kWidth, (last - first + 1) * kWidth);
        each(first, last);
        any = true;
        first = last;
    }
    return any;
}

} // namespace machine
