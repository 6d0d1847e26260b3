// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/key_input.h"

#include "machine/controls/device_keys.h"

namespace machine::sdl {
namespace {

Command commandOf(SDL_Scancode scancode, Uint16 mod) {
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (enter && (mod & KMOD_ALT))
        return Command::ToggleFullscreen;
    if (scancode == SDL_SCANCODE_F11)
        return Command::SwitchLook;
    if (scancode == SDL_SCANCODE_F12)
        return Command::Screenshot;
    if (scancode == SDL_SCANCODE_F10 && (mod & KMOD_CTRL))
        return Command::ReleaseMouse;
    if (scancode == SDL_SCANCODE_F1)
        return Command::ShowBest;
    if (scancode == SDL_SCANCODE_F2)
        return Command::ShowControls;
    return Command::None;
}

// The character a key types in the player's layout, without Shift: SDL's key code, unless that
// names a key without a character.
uint32_t typedBy(SDL_Keycode code) {
    return code > 0 && !(code & SDLK_SCANCODE_MASK) ? static_cast<uint32_t>(code) : 0;
}

} // namespace

int keyOf(const SDL_KeyboardEvent& event) {
    // SDL scan codes are USB usages.
    return keyOfTyped(keyOfUsage(event.keysym.scancode), typedBy(event.keysym.sym));
}

Command keyEvent(const SDL_KeyboardEvent& event, BoundKeyboard& keyboard) {
    // The keyboard knows a key by its scan code, its place.
    if (event.type == SDL_KEYUP) {
        // Released even when it was a port key: it may have been pressed before the modifier.
        keyboard.release(event.keysym.scancode);
        return event.keysym.scancode == SDL_SCANCODE_F1 ? Command::HideBest : Command::None;
    }
    Command command = commandOf(event.keysym.scancode, event.keysym.mod);
    if (command != Command::None)
        return event.repeat ? Command::None : command;
    keyboard.press(event.keysym.scancode, keyOf(event), event.repeat);
    return Command::None;
}

Command portCommand(const SDL_KeyboardEvent& event) {
    if (event.type == SDL_KEYUP && event.keysym.scancode == SDL_SCANCODE_F1)
        return Command::HideBest;
    if (event.type != SDL_KEYDOWN || event.repeat)
        return Command::None;
    return commandOf(event.keysym.scancode, event.keysym.mod);
}

} // namespace machine::sdl
