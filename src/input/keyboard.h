// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Keyboard: the console keys, the BIOS shift byte, and a wait for a key or a click. The
// original's Key(), which its game never calls, stays.

class Keyboard {
  public:
    unsigned char k;   // the key code last stored by WaitKey or the owner
    unsigned char shl; // 2 while left Shift is held
    unsigned char shr; // 1 while right Shift is held
    unsigned char ctl; // 4 while Ctrl is held
    int dx;
    int dy;
    int button_left;  // 1 while the left button was down at the last mget
    int button_right; // 2 while the right button was down at the last mget
    int x;
    int y;
    int error; // -1 when a mouse driver answered the reset, 0 when not

    // Making a keyboard resets the mouse driver.
    Keyboard() {
        k = '0';
        mreset();
        dx = 0;
        dy = 0;
        button_left = 0;
        button_right = 0;
    }
    int AnyKey();
    unsigned char GetKey();
    void WaitKey();
    void GetSpecial();
    void mreset();
    void mget();
    unsigned char Key(); // the original's; unused by the game
};
