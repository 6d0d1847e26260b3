// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The mouse driver (int 33h): the pointer on its 640x200 grid, the buttons and the motion
// counters in mickeys, fed by the backends.
#include "machine/core/core.h"

namespace machine {

void mouseMove(int dx, int dy) {
    InputState& mouse = core.input;
    mouse.mickeysX += dx;
    mouse.mickeysY += dy;
    mouse.mouseX = std::clamp(mouse.mouseX + dx, 0, 639);
    mouse.mouseY = std::clamp(mouse.mouseY + dy, 0, 199);
}

void mouseButtons(int buttons) {
    core.input.mouseButtons = buttons & 3;
}

} // namespace machine

namespace dos {
using machine::core;
using machine::InputState;
using machine::recording::Kind;

int mouseReset() {
    machine::enter();
    if (core.player)
        return static_cast<int>(machine::replayed(Kind::MouseReset)[0]);
    int present = core.settings.mouse ? -1 : 0;
    if (present) {
        InputState& mouse = core.input;
        mouse.mickeysX = mouse.mickeysY = 0;
        mouse.mouseX = 320;
        mouse.mouseY = 100;
    }
    machine::recordAnswer(Kind::MouseReset, present);
    return present;
}

void mouseStatus(int& x, int& y, int& buttons) {
    machine::enter();
    if (core.player) {
        const int64_t* answer = machine::replayed(Kind::MouseStatus);
        x = static_cast<int>(answer[0]);
        y = static_cast<int>(answer[1]);
        buttons = static_cast<int>(answer[2]);
        return;
    }
    x = core.input.mouseX;
    y = core.input.mouseY;
    buttons = core.input.mouseButtons;
    machine::recordAnswer(Kind::MouseStatus, x, y, buttons);
}

void mouseMotion(int& dx, int& dy) {
    machine::enter();
    if (core.player) {
        const int64_t* answer = machine::replayed(Kind::MouseMotion);
        dx = static_cast<int>(answer[0]);
        dy = static_cast<int>(answer[1]);
        return;
    }
    dx = core.input.mickeysX;
    dy = core.input.mickeysY;
    core.input.mickeysX = core.input.mickeysY = 0;
    machine::recordAnswer(Kind::MouseMotion, dx, dy);
}

} // namespace dos
