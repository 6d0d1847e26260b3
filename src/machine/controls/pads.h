// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The pads plugged in, each with the controls it has pressed, holding their keys
// (machine/controls/padmap.h, or the player's bindings) through HeldKeys. Any number of pads play
// at once; a key stays down while any of them holds it.
#include <cstdint>
#include <functional>
#include <map>

#include "machine/controls/bindings.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/padmap.h"

namespace machine {

class Pads {
  public:
    // A control holds its keys of `bindings` (machine/controls/bindings.h), or of the pad table
    // when there are none. The bindings change only while the keys are let go (forget).
    explicit Pads(HeldKeys& keys, const Bindings* bindings = nullptr)
        : keys_(keys), bindings_(bindings) {}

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

    // While a taker is given, the game has none of the pads: a control pressed goes to the
    // taker instead (the controls screen, a binding), and every control held meanwhile counts
    // for nothing until it is let go, the taker gone. What the pads held comes up.
    using Taker = std::function<void(PadControl)>;
    void divert(Taker taker);

    // The controls each pad has pressed (BackThenStart among them), as a save state keeps them
    // (with the held keys').
    const std::map<int, PadControls>& pressed() const { return pressed_; }
    void restore(const std::map<int, PadControls>& pressed) { pressed_ = pressed; }

  private:
    int keysOf(PadControl control, int out[2]) const;
    // The keys of `controls` come up.
    void letGo(PadControls controls);

    HeldKeys& keys_;
    const Bindings* bindings_;
    std::map<int, PadControls> pressed_;
    std::map<int, PadControls> aside_; // held while diverted: nothing until let go
    Taker taker_;
};

} // namespace machine
