// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/bound_keyboard.h"

#include "machine/machine.h"

namespace machine {

void BoundKeyboard::press(int placed, int key, bool repeat) {
    auto held = held_.find(placed);
    if (held != held_.end()) {
        // A press the keyboard never let go of is a repeat too.
        if (held->second.count > 0)
            machine::keyDown(held->second.keys[held->second.count - 1]);
        return;
    }
    if (repeat)
        return;
    Held h{{0, 0}, 0};
    if (key)
        h.count = bindings_.keysOf(Control::key(key), h.keys);
    held_[placed] = h;
    for (int i = 0; i < h.count; ++i) {
        ++holders_[h.keys[i]];
        machine::keyDown(h.keys[i]);
    }
}

void BoundKeyboard::release(int placed) {
    auto held = held_.find(placed);
    if (held == held_.end())
        return;
    for (int i = held->second.count - 1; i >= 0; --i) {
        int key = held->second.keys[i];
        if (--holders_[key] == 0) {
            holders_.erase(key);
            machine::keyUp(key);
        }
    }
    held_.erase(held);
}

void BoundKeyboard::forget() {
    held_.clear();
    holders_.clear();
}

} // namespace machine
