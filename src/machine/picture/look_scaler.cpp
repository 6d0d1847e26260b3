// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/look_scaler.h"

namespace machine {

void LookScaler::setLook(Look look) {
    if (look == look_)
        return;
    int w = width(), h = height();
    resize(0, 0);
    look_ = look;
    resize(w, h);
}

void LookScaler::resize(int width, int height) {
    if (look_ == Look::Vga)
        vga_.resize(width, height);
    else
        sharp_.resize(width, height);
}

void LookScaler::rowsShowing(int firstRow, int lastRow, int& first, int& last) const {
    if (look_ == Look::Vga)
        vga_.rowsShowing(firstRow, lastRow, first, last);
    else
        sharp_.rowsShowing(firstRow, lastRow, first, last);
}

void LookScaler::scale(const uint8_t* pixels, const uint32_t* colours, int first, int last,
                       uint8_t* out, int pitch) {
    if (look_ == Look::Vga)
        vga_.scale(pixels, colours, first, last, out, pitch);
    else
        sharp_.scale(pixels, colours, first, last, out, pitch);
}

} // namespace machine
