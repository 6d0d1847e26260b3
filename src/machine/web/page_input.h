// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The page's input events, turned into what the machine's keyboard and mouse do, through the
// player's bindings (machine/controls/bindings.h), which the page's Controls dialog changes. The
// page sends only what it saw, and so does a browser's pad: values it could not have sent are
// ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "machine/controls/bindings.h"
#include "machine/controls/bound_keyboard.h"
#include "machine/controls/held_keys.h"
#include "machine/controls/padmap.h"
#include "machine/controls/pads.h"
#include "machine/controls/rebinding.h"
#include "machine/web/page.h"

namespace machine::web {

class PageInput {
  public:
    // One event of the page (web/page.h), taken at `now`.
    void take(PageEvent kind, const int values[3], int64_t now);

    // The on-screen buttons and the pads repeat as held keys do (machine/controls/held_keys.h).
    int64_t nextRepeat() const { return held_.nextRepeat(); }
    bool repeat(int64_t now) { return held_.repeat(now); }

    const Bindings& bindings() const { return bindings_; }
    const Rebinding& rebinding() const { return rebinding_; }
    // The next key or pad control pressed gives `what` in place of its `at`th control (beside
    // them at their count); the game has neither the keyboard nor the pads until it comes.
    void await(GameKey what, size_t at);
    void cancel();
    bool remove(GameKey what, size_t at);
    bool reset();
    // Takes a line of the bindings as the page's storage keeps them (Bindings::readLine).
    std::string readLine(const std::string& key, const std::string& value);
    // Called after a wait has ended by a key or a button, with whether the bindings changed.
    std::function<void(bool changed)> onRebound;

  private:
    // The bindings are about to change: nothing stays held.
    void letGo();
    // The key or pad control pressed while waiting.
    void offered(Control control);
    // A key the page leaves to the browser (F11, F12), pressed while waiting.
    void refused(const std::string& name);
    void padState(int pad, int buttons, int analog, int64_t now);

    Bindings bindings_;
    Rebinding rebinding_{bindings_};
    BoundKeyboard keyboard_{bindings_};
    HeldKeys held_;
    Pads pads_{held_, &bindings_};
};

} // namespace machine::web
