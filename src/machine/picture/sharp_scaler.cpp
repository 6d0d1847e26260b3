// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace machine {

// Window pixel i samples the enlarged picture (k times `from`, k the next whole factor) at
// (i + 1/2) * k * from / to - 1/2, linearly between the two nearest enlarged pixels; these are
// one game pixel unless the sample falls on the edge between two.
std::vector<SharpScaler::Tap> SharpScaler::taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(std::max(to, 0)));
    int64_t k = std::max<int64_t>(1, (to + from - 1) / from), enlarged = k * from;
    for (int64_t i = 0; i < to; ++i) {
        int64_t numerator = std::max<int64_t>(0, (2 * i + 1) * enlarged - to); // over 2 * to
        int64_t at = numerator / (2 * to);
        int64_t weight = ((numerator % (2 * to)) * 256 + to) / (2 * to);
        int64_t a = at / k, b = std::min(at + 1, enlarged - 1) / k;
        Tap& t = taps[static_cast<size_t>(i)];
        if (a == b || weight == 0)
            t = {static_cast<uint16_t>(a), static_cast<uint16_t>(a), 0};
        else if (weight == 256)
            t = {static_cast<uint16_t>(b), static_cast<uint16_t>(b), 0};
        else
            t = {static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(weight)};
    }
    return taps;
}

void SharpScaler::resize(int width, int height) {
    columns_.setTaps(taps(kWidth, width));
    rows_ = taps(kHeight, height);
}

void SharpScaler::rowsShowing(int firstRow, int lastRow, int& first, int& last) const {
    windowRowsShowing(rows_, firstRow, lastRow, first, last);
}

void SharpScaler::scale(const uint8_t* pixels, const uint32_t* colours, int first, int last,
                        uint8_t* out, int pitch) {
    // The colours may have changed since the lines were made.
    columns_.forget();
    size_t n = static_cast<size_t>(columns_.width());
    for (int y = first; y <= last; ++y, out += pitch) {
        const Tap& t = rows_[static_cast<size_t>(y)];
        auto* row = reinterpret_cast<uint32_t*>(out);
        const uint32_t* a = columns_.line(pixels, colours, t.a);
        if (!t.weight) {
            std::memcpy(row, a, n * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = columns_.line(pixels, colours, t.b);
        for (size_t x = 0; x < n; ++x)
            row[x] = mixColours(a[x], b[x], t.weight);
    }
}

} // namespace machine
