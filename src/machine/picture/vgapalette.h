// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
#include <cstdint>

namespace machine {

// The palette a VGA loads when it enters mode 13h: the 16 text colours, a grey ramp, nine
// blocks of 24 hues (three saturations at three intensities) and eight black entries.
void loadDefaultPalette(uint8_t palette[256][3]);

} // namespace machine
