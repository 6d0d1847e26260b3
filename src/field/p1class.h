// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// P1CLASS: the play field. Trig turns polar positions into pixel offsets, Fort is the figure at
// the centre, Segments a table of wall segments, Wall the board.
#include "screen/painter.h"

// Angles count 1/512 of a turn from straight left of the centre, counter-clockwise on screen;
// ranges are horizontal pixels, vertical offsets 0.9 of horizontal ones.
class Trig {
  public:
    float* cn; // x factors, 512 entries
    float* sn; // y factors, 512 entries

    Trig() {}
    Trig(float* c, float* s) : cn(c), sn(s) {}
    void set(float* c, float* s) {
        cn = c;
        sn = s;
    }
    void fill();
    int findx(int angle, int range);
    int findy(int angle, int range);
};

// The figure at the centre of the field: one tile, eight turn states, four pictures.
class Fort {
  public:
    int x; // always 98
    int y; // always 98
    char* i;
    Painter p;
    int turn; // 0..7

    Fort(char* ii);
    void show();
    void rotate(int d); // 1 turns left, anything else right
};

// A table of 250 wall segments in polar form. In the landed table entries 0..247 are the fixed
// slots of the eight rings; in the moving table entries come and go.
class Segments {
  public:
    Painter p;
    float* cn;
    float* sn;
    char* i;
    Trig t;
    int x[250]; // offset from the field centre as last placed, moved or turned
    int y[250];
    int value[250]; // 0 free, 1 moving, 2 base ring or lit, 3 landed
    int angle[250];
    int range[250];
    int ringmn[250]; // landed table: first and last slot of this slot's ring
    int ringmx[250];
    // At range 82 the dial dot is XORed onto the dial's inner circle. What an entry XORed in
    // since it was last erased, the pixel and its colours together (0: nothing), is what the
    // erasing takes out: its value or offsets may have changed meanwhile (a ring lit, a slot
    // that turned while empty), or it may never have been drawn. Every mover erases an entry
    // before it places it anew, so one pixel is all an entry ever has drawn.
    struct XorDot {
        int x, y, colour;
    };
    XorDot xdot[250];

    void setall(float* c, float* s, char* ii);
    void set(int a, int r, int n);
    void show(int n);
    void hide(int n);
    int findx(int n) { return t.findx(angle[n], range[n]); }
    int findy(int n) { return t.findy(angle[n], range[n]); }
    void color(int n, int c) {
        value[n] = c;
        show(n);
    }
    void addscore();
    void down(int n);
    void left(int a, int n);
    void right(int a, int n);
    int chkhit(int a, int r);
};

// The board: the landed wall, the falling segments, and every rule between them.
class Wall {
  public:
    Segments ws; // landed
    Segments ms; // moving
    float* cn;
    float* sn;
    char* i;
    Trig t;
    Painter p;

    void setall(float* c, float* s, char* ii);
    void makewall();
    void startlevel();
    void lightning();
    void more();
    void move();
    void wallleft(int v);
    void wallright(int v);
    void walldone(int n);
    void checkout();
};
