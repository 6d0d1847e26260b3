// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The frontend's keyboard (libretro's RETROK_ key codes) as PC keys, through the key table the
// window and the page use. The codes name keys by what they type on the player's layout
// (RetroArch takes them from the window system's key symbols), as the window's keys do for
// letters.
#include <cstdint>

namespace machine::libretro {

// The machine key (machine/controls/keys.h) of a key event: its RETROK_ code and the character it
// typed, 0 when none. 0 for a key a PC keyboard of the time did not have, or that gives nothing
// to a DOS program.
int keyOfRetroKey(unsigned code, uint32_t character);

} // namespace machine::libretro
