// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// How the BIOS turns a key press into what the DOS console hands the program: an ordinary key
// gives its character code, a key without one gives 0 and then a scan code.
#include <cstdint>

namespace machine {

// The shift byte bits, as the BIOS keeps them at 0040:0017.
enum ShiftBits : uint8_t { kRightShift = 1, kLeftShift = 2, kCtrl = 4, kAlt = 8 };

// The bytes a press of `key` (machine/controls/keys.h) gives with the shift byte `shift`: 0, 1 or 2
// of them, written to out. Modifier and lock keys give none.
int translateKey(int key, uint8_t shift, uint8_t out[2]);

} // namespace machine
