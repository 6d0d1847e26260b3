// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The pads plugged in, each with the controls it has pressed, holding their keys
// (machine/controls/padmap.h) through HeldKeys. Any number of pads play at once; a key stays down
// while any of them holds it.
#include <cstdint>
#include <map>

#include "machine/controls/held_keys.h"
#include "machine/controls/padmap.h"

namespace machine {

class Pads {
  public:
    explicit Pads(HeldKeys& keys) : keys_(keys) {}

    // Pad `pad` now has `controls` pressed (as controlsOf gives them): the keys of the controls
    // let go come up, then those of the controls pressed go down. Start pressed while Back is
    // held is BackThenStart, not Start, until Start is let go. True when anything changed.
    bool set(int pad, PadControls controls, int64_t now);
    // The pad was pulled out: whatever it held comes up.
    void unplug(int pad);
    // The keyboard went away (HeldKeys::forget): every pad counts as let go, so a button still
    // held when it comes back presses its key again.
    void forget();
    // A pad holds one of its controls.
    bool holding() const;

    // The controls each pad has pressed (BackThenStart among them), as a save state keeps them
    // (with the held keys').
    const std::map<int, PadControls>& pressed() const { return pressed_; }
    void restore(const std::map<int, PadControls>& pressed) { pressed_ = pressed; }

  private:
    HeldKeys& keys_;
    std::map<int, PadControls> pressed_;
};

} // namespace machine
