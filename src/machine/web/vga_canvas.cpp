// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/vga_canvas.h"

#include <algorithm>
#include <cstring>

#include "machine/picture/changed_rows.h"
#include "machine/web/page.h"

namespace machine::web {

// The scaler treats red, green and blue alike, so the canvas's order of them goes through as it
// is.
void VgaCanvas::show(const uint8_t* pixels, const uint32_t* colours, int width, int height,
                     bool all) {
    width = std::clamp(width, 1, kMaxWidth);
    height = std::clamp(height, 1, kMaxHeight);
    if (width != scaler_.width() || height != scaler_.height()) {
        scaler_.resize(width, height);
        picture_.assign(static_cast<size_t>(width) * height, 0);
        all = true;
    }
    if (all) {
        std::memcpy(shown_, pixels, sizeof shown_);
        draw(pixels, colours, 0, VgaScaler::kHeight - 1);
        return;
    }
    eachChangedRun(pixels, shown_,
                   [&](int first, int last) { draw(pixels, colours, first, last); });
}

void VgaCanvas::draw(const uint8_t* pixels, const uint32_t* colours, int first, int last) {
    int from = 0, to = -1;
    scaler_.rowsShowing(first, last, from, to);
    if (to < from)
        return;
    int width = scaler_.width();
    uint32_t* rows = picture_.data() + static_cast<size_t>(from) * width;
    scaler_.scale(pixels, colours, from, to, reinterpret_cast<uint8_t*>(rows), width * 4);
    zarvok_page_present_rows(picture_.data(), width, scaler_.height(), from, to - from + 1);
}

} // namespace machine::web
