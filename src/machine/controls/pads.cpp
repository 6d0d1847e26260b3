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

PadControl lowestOf(PadControls controls) {
    int n = 0;
    while (!(controls & (PadControls{1} << n)))
        ++n;
    return static_cast<PadControl>(n);
}

} // namespace

int Pads::keysOf(PadControl control, int out[2]) const {
    if (bindings_)
        return bindings_->keysOf(Control::pad(control), out);
    int n = 0;
    for (const PadRow& row : padRows())
        if (row.control == control)
            for (int key : row.keys)
                if (key)
                    out[n++] = key;
    return n;
}

void Pads::letGo(PadControls controls) {
    for (const PadRow& row : padRows()) {
        if (!(controls & bitOf(row.control)))
            continue;
        int keys[2];
        for (int i = keysOf(row.control, keys) - 1; i >= 0; --i)
            keys_.release(keys[i]);
    }
}

bool Pads::set(int pad, PadControls controls, int64_t now) {
    PadControls& was = pressed_[pad];
    PadControls& aside = aside_[pad];
    controls = withBackThenStart(was | aside, controls);
    aside &= controls;
    if (taker_) {
        PadControls fresh = controls & ~(was | aside);
        aside |= controls;
        if (!fresh)
            return false;
        Taker taker = taker_; // which may divert the pads no more
        taker(lowestOf(fresh));
        return true;
    }
    controls &= ~aside;
    PadControls changed = was ^ controls;
    if (!changed)
        return false;
    letGo(changed & was);
    for (bool modifiers : {true, false})
        for (const PadRow& row : padRows()) {
            if (!(changed & controls & bitOf(row.control)))
                continue;
            int keys[2];
            for (int i = 0, n = keysOf(row.control, keys); i < n; ++i)
                if (isModifier(keys[i]) == modifiers)
                    keys_.press(keys[i], now);
        }
    was = controls;
    return true;
}

void Pads::divert(Taker taker) {
    if (taker)
        for (auto& pad : pressed_) {
            letGo(pad.second);
            aside_[pad.first] |= pad.second;
            pad.second = 0;
        }
    taker_ = std::move(taker);
}

void Pads::unplug(int pad) {
    set(pad, 0, 0);
    pressed_.erase(pad);
    aside_.erase(pad);
}

bool Pads::holding() const {
    for (const auto& pad : pressed_)
        if (pad.second)
            return true;
    for (const auto& pad : aside_)
        if (pad.second)
            return true;
    return false;
}

void Pads::forget() {
    for (auto& pad : pressed_)
        pad.second = 0;
    aside_.clear();
}

} // namespace machine
