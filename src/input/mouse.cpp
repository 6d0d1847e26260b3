// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "input/mouse.h"

#include "machine/dos.h"

void Mouse::reset() {
    error = dos::mouseReset();
}

void Mouse::get() {
    int buttons;
    dos::mouseStatus(x, y, buttons);
    button_left = buttons & 1;
    button_right = buttons & 2;
}

// Reading the counters empties them: each value is the motion of one polling interval.
void Mouse::motion() {
    dos::mouseMotion(dx, dy);
}
