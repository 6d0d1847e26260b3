// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The player choosing what gives each of the game's keys, on the window's controls screen and in
// the page's Controls dialog: "press the key or button for ...", then the next key or button
// pressed is bound, or refused with why (a key bound twice is said and undone), and each step
// leaves a line that says what it did.
#include <cstddef>
#include <string>

#include "machine/controls/bindings.h"

namespace machine {

class Rebinding {
  public:
    explicit Rebinding(Bindings& bindings) : bindings_(bindings) {}

    // The next control offered gives `what` in place of its `at`th one (at its count: beside
    // them).
    void await(GameKey what, size_t at);
    bool waiting() const { return waiting_; }
    GameKey awaited() const { return what_; }
    size_t awaitedAt() const { return at_; }

    // The control pressed while waiting, bound or refused; the wait is over. True when the
    // bindings changed.
    bool offer(Control control);
    // A key that is not the player's to bind (a port's own key, named `name`): refused, and the
    // wait is over.
    void refuse(const std::string& name, const char* whose);
    // The wait is over, nothing changed.
    void cancel();
    // Takes `what`'s `at`th control away; true when it had one there.
    bool remove(GameKey what, size_t at);
    // Everything as the game had it; true when that changed anything.
    bool reset();

    // What the last step did ("Z now gives Turn left"), or what the wait asks for.
    const std::string& said() const { return said_; }
    // Whether what was said is a refusal.
    bool refused() const { return refused_; }

  private:
    void say(std::string text, bool refusal);

    Bindings& bindings_;
    bool waiting_ = false;
    GameKey what_ = GameKey::Count;
    size_t at_ = 0;
    std::string said_;
    bool refused_ = false;
};

} // namespace machine
