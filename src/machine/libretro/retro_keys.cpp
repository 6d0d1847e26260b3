// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/retro_keys.h"

#include "machine/controls/device_keys.h"

namespace machine::libretro {

int keyOfRetroKey(unsigned code, uint32_t character) {
    int placed = keyOfRetroCode(code);
    // A key the table does not know types nothing the game can take, whatever it says it typed.
    return placed ? keyOfTyped(placed, character) : 0;
}

} // namespace machine::libretro
