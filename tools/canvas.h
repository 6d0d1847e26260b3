// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A 16-colour picture of 320x199 pixels and the shapes the picture sources draw on it.
//
// Round shapes take their radii in horizontal pixels and are drawn 5/6 as tall, because the
// screen shows each pixel 1.2 times as tall as it is wide: they look round on the 4:3 screen.
// Angles are degrees counter-clockwise from the right. Shapes are clipped to the picture.
#include <array>
#include <string>
#include <vector>

// What a shape is filled with: one colour, or a checkerboard of two.
struct Paint {
    int even; // the colour where x + y is even
    int odd;  // and where it is odd
};

// A colour written as one character, 0..9 or A..F; -1 for any other character.
int colourOf(char c);

class Canvas {
  public:
    static constexpr int width = 320;
    static constexpr int height = 199;

    // Confines all drawing to a rectangle (at first: the whole picture).
    void clip(int x, int y, int w, int h);
    void plot(int x, int y, Paint paint);
    void rect(Paint paint, int x, int y, int w, int h);
    // The ring between radii r1 and r2 (r1 = 0: a disc), from angle a0 counter-clockwise to a1.
    void arc(Paint paint, double cx, double cy, double r1, double r2, double a0, double a1);
    // A ring of wall segments, one per character of `pattern` (a hexadecimal colour, or '.'
    // for none), the first starting at angle `start`, with `gap` pixels between neighbours.
    // The segments' outer edges are drawn in colour `rim`, unless it is -1.
    void wall(double cx, double cy, double r1, double r2, double start, double gap,
              const std::string& pattern, int rim);
    // A brick wall filling a rectangle: bricks of bw x bh pixels (with the mortar line on their
    // right and bottom), each course shifted half a brick against the one above, the top and
    // left edge of each brick in `edge`.
    void bricks(Paint face, Paint edge, Paint mortar, int x, int y, int w, int h, int bw, int bh);
    void line(Paint paint, int x1, int y1, int x2, int y2);
    // `count` dots over a rectangle, placed by a pseudo-random sequence started from `seed`.
    void scatter(Paint paint, unsigned seed, int count, int x, int y, int w, int h);
    // A filled polygon through the corners (x, y), pairs of numbers in order.
    void polygon(Paint paint, const std::vector<double>& corners);

    // The picture as a screen image: 199 rows of 160 bytes, the left pixel in the high nibble.
    std::vector<unsigned char> packed() const;

  private:
    std::array<unsigned char, width * height> pixels_{};
    int left_ = 0, top_ = 0, right_ = width, bottom_ = height;
};
