// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The window's controls screen, the port's own, laid over the game's picture (F2, or zarvok
// --controls): each of the game's keys with what gives it, a cursor over them, and the line the
// last step left. While it is open the keys and the pads are the screen's, not the game's; the
// game goes on behind it.
#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/padmap.h"
#include "machine/controls/rebinding.h"
#include "machine/sdl/text_layer.h"

namespace machine::sdl {

class ControlsScreen {
  public:
    explicit ControlsScreen(Rebinding& rebinding, const Bindings& bindings)
        : rebinding_(rebinding), bindings_(bindings) {}

    void open();
    void close();
    bool isOpen() const { return open_; }

    enum class Step {
        Nothing, // nothing to show anew
        Shown,   // what it shows changed
        Changed, // the bindings changed: they are to be kept
        Closed,
    };
    // A key pressed or repeated while it is open: its machine key of itself (sdl::keyOf; 0 for
    // none). While a key is awaited, the first press is bound; else the arrows choose, Enter
    // changes, Delete takes away and Esc closes.
    Step key(int key, bool repeat);
    // A pad's control pressed while it is open: awaited, it is bound; else the D-pad and the
    // stick choose, A changes, X takes away and B or Start closes.
    Step pad(PadControl control);
    // The port's own key `name` was pressed while it is open. True when it is taken here
    // (refused while a key is awaited), so that the port does not do it.
    bool portKey(const std::string& name);
    // F2: a wait is over with nothing changed, or the screen closes.
    Step closeKey();

    std::vector<TextLine> lines() const;

  private:
    // How many places the chosen row has: its controls, and one more to add one beside them.
    size_t places(int row) const;
    Step move(int rows, int columns);
    Step choose();

    Rebinding& rebinding_;
    const Bindings& bindings_;
    bool open_ = false;
    int row_ = 0;       // a game key, or kGameKeys: back to the game's own keys
    size_t column_ = 0; // which of its controls, or its count: a new one
};

} // namespace machine::sdl
