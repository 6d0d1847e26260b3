// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "shell/entry.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "field/p1class.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/dos.h"
#include "shell/globals.h"
#include "shell/menu.h"
#include "shell/title.h"

void LoadData(const char* msg, char* i, int len) {
    // Anything but a regular file (a directory, a FIFO that would hold the start for ever, a
    // device) is as good as missing.
    FILE* f = dos::fopenRead(msg);
    if (f) {
        // A short file leaves the rest of the buffer as it was.
        [[maybe_unused]] std::size_t got = std::fread(i, 1, len, f);
        // A file that opens but cannot be read (a failing disk) is as good as missing.
        if (std::ferror(f)) {
            std::fclose(f);
            f = nullptr;
        }
    }
    if (!f) {
        std::printf("Cannot Find %s\n", msg);
        dos::exit(1);
    }
    std::fclose(f);
}

void Closedown() {
    Painter p;
    p.GoNoGraph();
}

void Main() {
    // A run starts with every shared value at 0.
    score = 0;
    endg = Level = top = count2 = nextlvl = op_sound = op_mouse = 0;

    std::unique_ptr<char[]> im(new (std::nothrow) char[3600]());
    std::unique_ptr<float[]> cs(new (std::nothrow) float[512]);
    std::unique_ptr<float[]> sn(new (std::nothrow) float[512]);
    if (!im || !cs || !sn) {
        std::printf("\n\nZarvok needs at least 256k \n");
        dos::exit(1);
    }
    LoadData("Data1.dat", im.get(), 3600);

    Keyboard k;
    Mouse m{}; // nothing reads it before the reset, get and motion fill it
    m.reset();

    Painter p;
    p.FillPtr(im.get());

    MenuState menu{};
    Level = 0;
    menu.lvl = 1;

    Trig t(cs.get(), sn.get());
    t.fill();

    op_mouse = 2;
    op_sound = 1;
    Closedown();

    menu.cur = 75;
    menu.c1 = 31;
    menu.c2 = 29;
    menu.c3 = 27;
    menu.c4 = 25;
    menu.c5 = 23;
    menu.c6 = 21;
    p.GoGraph();
    Opening(p, k, m, menu);

    while (endg != 2)
        MenuPass(p, k, m, menu, im.get(), cs.get(), sn.get());

    Farewell(p);
    Closedown();
    std::printf("\n\nZarvok - \n");
    std::printf(" Where walls are only as strong as the hands that built them.\n");
    std::fflush(stdout);
}
