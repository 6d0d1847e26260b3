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
