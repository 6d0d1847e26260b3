// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A fuzz input read as what a player does, on the headless backend's virtual clock.
//
// The input is a list of four-byte records: op, a, b, wait. After each record the clock moves
// on by wait x 5 ms. The op (its low three bits):
//   0 press, 1 release, 2 tap the key with scan code a (b odd: the E0-prefixed key), so every
//     one of the 256 scan codes and every extended key can be pressed, held and let go;
//   3 hold exactly the modifiers in a: bit 0 left Shift, 1 right Shift, 2 left Ctrl, 3 right
//     Ctrl, 4 left Alt;
//   4 move the mouse by (a, b) mickeys, each a signed byte;
//   5 set the mouse buttons to a & 3;
//   6 wait a further a x 100 ms;
//   7 wait for the start of the (a & 31) + 1-th tick from now.
// Records that would start after 600 s are dropped.
#include <cstddef>
#include <cstdint>

#include "machine/headless/headless.h"

namespace fuzz {

// Schedules the input and gives the time at which it ends.
int64_t scheduleScript(machine::Headless& screen, const uint8_t* data, size_t size);

// From `from` on, ends the program as a player would: lets go of every key and button, closes
// the options line with Esc, ends a running game with Ctrl+End, and once no game has run for
// 3 s presses Q once a second (which also ends a page and cuts the title short). Keys are not
// pressed while a lost game is tallied, while keys wait in the buffer, or faster than the menu
// can take them: the menu reads the mouse only when no key is waiting, so a key waiting at
// every step would be taken together with a button state of long ago - a click there would
// start another game.
void scheduleQuit(machine::Headless& screen, int64_t from);

} // namespace fuzz
