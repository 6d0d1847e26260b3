// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/title.h"

#include "machine/dos.h"
#include "screen/images.h"

void Opening(Painter& p, Keyboard& k, Mouse& m, MenuState& menu) {
    p.InScreen1();
    Title();
    p.InScreen2();
    // About 3.8 seconds, or one more 15 ms after a key. Only one byte of the key is taken: the
    // second code of an extended key is left for the menu.
    for (int j = 0; j <= 250; ++j) {
        if (k.AnyKey()) {
            k.GetKey();
            j = 250;
        }
        dos::delay(15);
    }
    p.FadeOut();
    menu.start = dos::clock();
    menu.st2 = menu.start;
    if (m.error == -1)
        m.motion(); // motion made during the title does not reach the menu
}

void Farewell(Painter& p) {
    p.FadeOut();
    p.InScreen1();
    Title2();
    p.InScreen2();
    dos::delay(2000);
    p.FadeOut();
}
