// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/game.h"

#include "field/p1class.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/dos.h"
#include "shell/globals.h"
#include "shell/options.h"

namespace {

void turnLeft(Wall& w, Fort& f, int slide) {
    w.wallleft(slide);
    f.rotate(1);
}

void turnRight(Wall& w, Fort& f, int slide) {
    w.wallright(slide);
    f.rotate(0);
}

} // namespace

// The pass loop never waits: rotation is handled once per tick, a falling step when the level's
// number of ticks has passed, a wave after every eighth step. Missed steps are not made up.
void Game(float* cn, float* sn, char* image) {
    Wall w;
    int count;
    unsigned score2;
    int slide;
    int Lv;
    long start, end, st2, en2;

    count = 6;
    endg = 0;
    Keyboard k;
    Mouse m{};
    m.reset();
    Painter p;
    p.FillPtr(image);
    Fort f(image);
    f.show();
    top = 0;
    p.Write(100, 0, "Z A R V O K", 9);
    p.Write(243, 42, "LEVEL", 9);
    p.Write(243, 56, "SCORE");
    p.Write(243, 63, score);
    w.setall(cn, sn, image);
    w.makewall();

    while (Level <= 10 && endg == 0) {
        count2 = 0;
        w.startlevel();
        nextlvl = 0;
        p.Write(243, 49, static_cast<unsigned>(Level), 9);
        start = dos::clock();
        st2 = start;

        while (k.k != 117 && count2 < 6 - Level / 3 && endg == 0) {
            score2 = score;
            k.GetSpecial();
            slide = 4;
            if (k.AnyKey())
                k.k = k.GetKey();

            en2 = dos::clock();
            if (en2 > st2) {
                st2 = en2;
                if (k.ctl)
                    slide = 8;
                if (k.shl && !k.shr)
                    turnLeft(w, f, slide);
                if (k.shr && !k.shl)
                    turnRight(w, f, slide);
                if (m.error == -1) {
                    m.get();
                    m.motion();
                    if (m.button_left > 0)
                        slide = 8;
                    if (m.dx < -op_mouse)
                        turnLeft(w, f, slide);
                    if (m.dx > op_mouse)
                        turnRight(w, f, slide);
                }
            }

            if (k.k == 27) {
                k.k = 0;
                Options(image);
            }
            if (count > 7) {
                w.more();
                count = 0;
            }
            end = dos::clock();
            Lv = Level + 1;
            if (Lv > 10)
                Lv = 10;
            if (end - start > 10 - Lv) {
                w.move();
                start = end;
                count = count + 1;
            }
            if (score != score2)
                p.Write(243, 63, score);
        }

        if (endg == 1)
            w.checkout();
        if (++Level > 10)
            Level = 10;
        if (k.k == 117)
            Level = 11;
        k.k = 0;
    }
}

void endgame() {
    endg = 1;
    long entry = dos::clock();
    while (dos::clock() - entry < 25) {
    }
    Painter p;
    p.FadeOut();
}
