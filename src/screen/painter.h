// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Painter: every drawing operation of the game, straight into the 320x200 frame buffer. The
// original's few functions that its game never calls stay, and say so.
#include <cstdint>

class Painter {
  public:
    char* pic;          // the tile buffer: 100 tiles of 6x6 palette indices
    unsigned char r[6]; // the fading colours' components saved by InScreen1
    unsigned char g[6];
    unsigned char b[6];

    void FillPtr(char* i) { pic = i; }
    void GoGraph();
    void GoNoGraph();
    void Dot(int x, int y, int color);
    char GetByte(int x, int y); // the original's; unused by the game
    void Put6x6(int x, int y, int n);
    void Get6x6(int x1, int y1, int n);                       // the original's; unused by the game
    void GoLine(int x, int y, int x2, int y2, int d, int c);  // the original's; unused by the game
    void LLine(int x, int y, int x2, int y2, int d, int c);   // the original's, for GoLine alone
    void Eline(int x1, int y1, int xl, int yl, int d, int c); // the original's; unused by the game
    void Write(int x, int y, const char* msg);
    void Write(int x, int y, unsigned num);
    void FadeOut();
    void Color6x6(int x, int y, int n, char c);
    void Write(int x, int y, const char* msg, char c);
    void Write(int x, int y, unsigned num, char c);
    void FadeOut(int n); // the original's; unused by the game
    void InScreen1();
    void InScreen2();
    void Xdot(int x, int y, int color);
};
