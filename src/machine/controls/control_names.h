// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The names of the keys and of a pad's controls: what the player reads ("Left Shift", "Pad LB")
// and what a settings file or the page's storage keeps (a key by its KeyboardEvent.code, "KeyZ",
// "ShiftLeft"; a pad's control as "PadLB", "PadStickLeft"). A name the player reads is made of
// letters, digits, words and a plus only, so that the window's own letters can draw it.
#include <string>

#include "machine/controls/bindings.h"

namespace machine {

// `in`: the game key it gives, where that changes how it reads (the End that stands for Ctrl+End).
std::string controlName(Control control, GameKey in = GameKey::Count);
// The kept name, or "" for a control of none.
std::string controlCode(Control control);
// The control of a kept name; of Kind::None when it names none.
Control controlOfCode(const std::string& code);

} // namespace machine
