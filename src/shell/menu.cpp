// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/menu.h"

#include <cstdlib>

#include "field/backdrop.h"
#include "machine/dos.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/pages.h"

namespace {

// Row y of each item, and its texts: the long one is drawn when the screen is built, the short
// one (two leading blanks fewer, at x 109) whenever the item is drawn again.
const int kRows[6] = {75, 85, 95, 105, 115, 125};

const char* longText(int row, const MenuState& s) {
    switch (row) {
    case 75:
        return "   READ THIS!   ";
    case 85:
        return "   HOW TO PLAY  ";
    case 95:
        return s.lvl == 3   ? "   AVERAGE LEVEL"
               : s.lvl == 5 ? "   HARD LEVEL   "
               : s.lvl == 7 ? "   INSANE LEVEL "
                            : "   EASY LEVEL   ";
    case 105:
        return "   PLAY ZARVOK";
    case 115:
        return op_sound == 1 ? "   SOUND ON     " : "   SOUND OFF    ";
    default:
        return "   QUIT         ";
    }
}

const char* shortText(int row, const MenuState& s) {
    return longText(row, s) + 2;
}

// The colour of each item, top to bottom.
unsigned char MenuState::*const kColour[6] = {&MenuState::c1, &MenuState::c2, &MenuState::c3,
                                              &MenuState::c4, &MenuState::c5, &MenuState::c6};

void drawItem(Painter& p, MenuState& s, int item) {
    p.Write(109, kRows[item], shortText(kRows[item], s), static_cast<char>(s.*kColour[item]));
}

void buildScreen(Painter& p, MenuState& s) {
    p.Write(100, 0, "Z A R V O K", 9);
    p.Write(97, 10, "THE ZARVOK PORT TEAM", 28);
    p.Write(72, 20, "REBUILT FOR TODAY'S MACHINES", 28);
    for (int item = 0; item < 6; ++item)
        p.Write(95, kRows[item], longText(kRows[item], s), static_cast<char>(s.*kColour[item]));
    p.Write(41, 160, "(C) 2026 THE ZARVOK PORT TEAM", 28);
    p.Write(27, 170, "COPY, CHANGE OR SELL THIS GAME UNDER", 28);
    p.Write(27, 180, "THE GNU GPL 2 OR LATER, GIVING ITS", 28);
    p.Write(65, 190, "SOURCE.  SHARE THE FORT!", 28);
    if (endg == 1) {
        p.Write(117, 30, "SCORE : ");
        p.Write(171, 30, score);
    }
    p.Put6x6(101, s.cur, 67);
}

bool isCommand(unsigned char ik) {
    return ik == 'q' || ik == 'p' || ik == 'r' || ik == 'g';
}

// One menu step: a key, or the mouse, moves the cursor or selects the item under it.
void step(Painter& p, Keyboard& k, Mouse& m, MenuState& s) {
    s.ik = '0';
    (void)(static_cast<long>(dos::rand()) * 5 / 32768); // walks the random sequence on
    s.cur2 = s.cur;
    if (k.AnyKey()) {
        s.ik = k.GetKey();
    } else if (m.error == -1) {
        m.motion();
        m.get();
    }
    if (m.error == -1) {
        s.end = dos::clock();
        s.en2 = s.end;
        if (m.dy < -1 && s.end - s.start > 1) {
            s.ik = 72;
            s.start = dos::clock();
        }
        if (m.dy > 1 && s.end - s.start > 1) {
            s.ik = 80;
            s.start = dos::clock();
        }
        if (m.button_left > 0 && s.en2 - s.st2 > 5) {
            s.ik = 13;
            s.st2 = dos::clock();
        }
    }
    if (s.ik == 72 && (s.cur -= 10) < 75)
        s.cur = 75;
    if (s.ik == 80 && (s.cur += 10) > 125)
        s.cur = 125;
    if (s.ik == 13 || s.ik == 9 || s.ik == 32) {
        switch (s.cur) {
        case 105:
            s.ik = 'p';
            break;
        case 125:
            s.ik = 'q';
            break;
        case 95:
            s.lvl = s.lvl == 1 ? 3 : s.lvl == 3 ? 5 : s.lvl == 5 ? 7 : 1;
            drawItem(p, s, 2);
            break;
        case 85:
            s.ik = 'g';
            break;
        case 75:
            s.ik = 'r';
            break;
        case 115:
            op_sound = op_sound == 1 ? 0 : 1;
            drawItem(p, s, 4);
            break;
        }
    }
    if (s.cur != s.cur2) {
        int r = (s.cur - 75) / 10;
        for (int item = 0; item < 6; ++item)
            s.*kColour[item] = static_cast<unsigned char>(31 - 2 * std::abs(item - r));
        p.Put6x6(101, s.cur2, 0);
        p.Put6x6(101, s.cur, 67);
        for (int item = 0; item < 6; ++item)
            drawItem(p, s, item);
    }
}

} // namespace

void MenuPass(Painter& p, Keyboard& k, Mouse& m, MenuState& s, char* im, float* cs, float* sn) {
    buildScreen(p, s);
    s.ik = '0';
    while (!isCommand(s.ik))
        step(p, k, m, s);

    switch (s.ik) {
    case 'q':
        endg = 2;
        break;
    case 'p':
        Level = static_cast<int16_t>(s.lvl);
        p.FadeOut();
        Setup(cs, sn);
        endg = 0;
        score = 0;
        k.k = 0;
        Game(cs, sn, im);
        endgame();
        break;
    case 'g':
        HowToPlay(p, k);
        break;
    case 'r':
        ReadThis(p, k);
        break;
    }
    s.ik = '0';
}
