// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The 320x200 picture at any size in the look the player chose: the sharp scaler's or the VGA
// monitor's, the other one holding nothing.
#include <cstdint>

#include "machine/picture/look.h"
#include "machine/picture/sharp_scaler.h"
#include "machine/picture/vga_scaler.h"

namespace machine {

class LookScaler {
  public:
    static constexpr int kWidth = SharpScaler::kWidth, kHeight = SharpScaler::kHeight;

    // The picture stays its size; its rows are to be made again.
    void setLook(Look look);
    Look look() const { return look_; }

    void resize(int width, int height);
    int width() const { return look_ == Look::Vga ? vga_.width() : sharp_.width(); }
    int height() const { return look_ == Look::Vga ? vga_.height() : sharp_.height(); }
    void rowsShowing(int firstRow, int lastRow, int& first, int& last) const;
    void scale(const uint8_t* pixels, const uint32_t* colours, int first, int last, uint8_t* out,
               int pitch);

  private:
    Look look_ = Look::Sharp;
    SharpScaler sharp_;
    VgaScaler vga_;
};

} // namespace machine
