// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Key events from the window to the machine. The port's own keys are taken out here and come
// back as commands; the game never sees them.
#include <SDL_events.h>

#include "machine/controls/bound_keyboard.h"

namespace machine::sdl {

enum class Command {
    None,
    ToggleFullscreen, // Alt+Enter
    SwitchLook,       // F11: the picture sharp or as a VGA monitor showed it
    Screenshot,       // F12
    ReleaseMouse,     // Ctrl+F10
    ShowBest,         // F1 pressed: the table of the best runs, while it is held
    HideBest,         // F1 let go
    ShowControls,     // F2: the controls screen, opened or closed
};

// Passes a key press (repeats included, as typematic presses) or release to the machine through
// the player's bindings, or returns the port's command when the key is one of its own. A repeat
// of a port key is eaten.
Command keyEvent(const SDL_KeyboardEvent& event, BoundKeyboard& keyboard);

// The machine key a key gives of itself, 0 for none: a key that types a letter in the player's
// layout (its SDL key code) gives that letter's key, the others go by their place (the scan
// code).
int keyOf(const SDL_KeyboardEvent& event);

// The port's command of a key press (not a repeat) or of F1's release, or None: the key passes
// nothing on.
Command portCommand(const SDL_KeyboardEvent& event);

} // namespace machine::sdl
