// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/mouse_input.h"

#include <SDL_mouse.h>

#include "machine/machine.h"

namespace machine::sdl {

void MouseInput::capture() {
    if (!enabled_ || captured_)
        return;
    captured_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
    restX_ = restY_ = 0;
}

void MouseInput::release() {
    if (!captured_)
        return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    captured_ = false;
    if (buttons_) {
        buttons_ = 0;
        machine::mouseButtons(0);
    }
}

void MouseInput::button(const SDL_MouseButtonEvent& event) {
    if (!captured_) {
        if (event.type == SDL_MOUSEBUTTONDOWN)
            capture();
        return;
    }
    int bit = event.button == SDL_BUTTON_LEFT ? 1 : event.button == SDL_BUTTON_RIGHT ? 2 : 0;
    if (!bit)
        return;
    // A button pressed before the capture is the window's: its release clears nothing.
    buttons_ = event.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
    machine::mouseButtons(buttons_);
}

void MouseInput::motion(const SDL_MouseMotionEvent& event, double pictureWidth) {
    if (!captured_ || pictureWidth <= 0)
        return;
    // One mickey per pixel of the 320-wide picture as it is drawn.
    double scale = 320.0 / pictureWidth;
    restX_ += event.xrel * scale;
    restY_ += event.yrel * scale;
    int dx = static_cast<int>(restX_), dy = static_cast<int>(restY_);
    restX_ -= dx;
    restY_ -= dy;
    if (dx || dy)
        machine::mouseMove(dx, dy);
}

} // namespace machine::sdl
