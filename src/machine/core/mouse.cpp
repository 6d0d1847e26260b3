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
using machine::Answer;
using machine::core;
using machine::InputState;
using machine::recording::Kind;

int mouseReset() {
    machine::enter();
    return static_cast<int>(machine::answer(Kind::MouseReset, [] {
        int present = core.settings.mouse ? -1 : 0;
        if (present) {
            InputState& mouse = core.input;
            mouse.mickeysX = mouse.mickeysY = 0;
            mouse.mouseX = 320;
            mouse.mouseY = 100;
        }
        return Answer{present};
    })[0]);
}

void mouseStatus(int& x, int& y, int& buttons) {
    machine::enter();
    const Answer status = machine::answer(Kind::MouseStatus, [] {
        const InputState& mouse = core.input;
        return Answer{mouse.mouseX, mouse.mouseY, mouse.mouseButtons};
    });
    x = static_cast<int>(status[0]);
    y = static_cast<int>(status[1]);
    buttons = static_cast<int>(status[2]);
}

void mouseMotion(int& dx, int& dy) {
    machine::enter();
    const Answer motion = machine::answer(Kind::MouseMotion, [] {
        InputState& mouse = core.input;
        Answer counted{mouse.mickeysX, mouse.mickeysY};
        mouse.mickeysX = mouse.mickeysY = 0;
        return counted;
    });
    dx = static_cast<int>(motion[0]);
    dy = static_cast<int>(motion[1]);
}

} // namespace dos
