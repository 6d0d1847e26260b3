// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The keyboard through the bindings (machine/controls/bindings.h), between a window's or a page's
// key events and the machine. A key pressed holds the PC keys its binding gives until it is let
// go, whatever the bindings say meanwhile, and a PC key that two keys hold (a Z bound to turn
// left and the left Shift) stays down until both are let go.
#include <map>

#include "machine/controls/bindings.h"

namespace machine {

class BoundKeyboard {
  public:
    explicit BoundKeyboard(const Bindings& bindings) : bindings_(bindings) {}

    // The key in place `placed` went down, giving `key` of itself (keyOfTyped: a letter as the
    // layout types it; 0 for none), or repeated as a held key does. A repeat presses the last of
    // its PC keys again; a repeat of a key not held (it was pressed before the machine had the
    // keyboard) gives nothing.
    void press(int placed, int key, bool repeat);
    // The key in place `placed` came up: the PC keys it held come up unless another key holds
    // them.
    void release(int placed);
    // The machine let go of every key (machine::releaseKeys): so does the keyboard, and the keys
    // still held give nothing until pressed again.
    void forget();

  private:
    struct Held {
        int keys[2];
        int count;
    };
    const Bindings& bindings_;
    std::map<int, Held> held_;   // by the key's place
    std::map<int, int> holders_; // PC key -> how many keys hold it
};

} // namespace machine
