// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "input/keyboard.h"

#include "machine/dos.h"

int Keyboard::AnyKey() {
    return dos::kbhit();
}

unsigned char Keyboard::GetKey() {
    return static_cast<unsigned char>(dos::getch());
}

// A click counts as the space bar; a key that came with it stays waiting.
void Keyboard::WaitKey() {
    mget();
    while (!AnyKey() && button_left == 0)
        mget();
    if (button_left > 0)
        k = ' ';
    else
        k = GetKey();
}

// A snapshot of the keys held now, not a stream of presses.
void Keyboard::GetSpecial() {
    unsigned char state = dos::shiftState();
    shl = state & 2;
    shr = state & 1;
    ctl = state & 4;
}

void Keyboard::mreset() {
    error = dos::mouseReset();
}

// Without a driver nothing is asked and no button is down.
void Keyboard::mget() {
    if (error != -1)
        return;
    int buttons;
    dos::mouseStatus(x, y, buttons);
    button_left = buttons & 1;
    button_right = buttons & 2;
}

// Waits for a key and keeps it.
unsigned char Keyboard::Key() {
    k = GetKey();
    return k;
}
