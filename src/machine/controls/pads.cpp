// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/controls/pads.h"

#include <initializer_list>

namespace machine {
namespace {

// Start pressed while Back is held is another control, which lasts while Start stays down (Back
// may be let go first); a Start pressed before Back stays Start.
PadControls withBackThenStart(PadControls was, PadControls controls) {
    constexpr PadControls back = bitOf(PadControl::Back), start = bitOf(PadControl::Start),
                          chord = bitOf(PadControl::BackThenStart);
    controls &= ~chord;
    if (!(controls & start))
        return controls;
    bool chorded = (was & chord) || ((controls & back) && !(was & start));
    return chorded ? (controls & ~start) | chord : controls;
}

} // namespace

bool Pads::set(int pad, PadControls controls, int64_t now) {
    PadControls& was = pressed_[pad];
    controls = withBackThenStart(was, controls);
    PadControls changed = was ^ controls;
    if (!changed)
        return false;
    for (const PadRow& row : padRows())
        if (changed & was & bitOf(row.control))
            for (int i = 1; i >= 0; --i)
                if (row.keys[i])
                    keys_.release(row.keys[i]);
    for (bool modifiers : {true, false})
        for (const PadRow& row : padRows())
            if (changed & controls & bitOf(row.control))
                for (int key : row.keys)
                    if (key && isModifier(key) == modifiers)
                        keys_.press(key, now);
    was = controls;
    return true;
}

void Pads::unplug(int pad) {
    set(pad, 0, 0);
    pressed_.erase(pad);
}

bool Pads::holding() const {
    for (const auto& pad : pressed_)
        if (pad.second)
            return true;
    return false;
}

void Pads::forget() {
    for (auto& pad : pressed_)
        pad.second = 0;
}

} // namespace machine
