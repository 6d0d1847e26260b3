// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns shapes into pixels held one byte each. The shapes all end in plot, which applies the clip
// and picks the colour, so the clip set last governs what follows. Round shapes visit the whole
// picture and test each pixel by its distance and angle from the centre. When the drawing is done,
// packed folds the pixels into the screen image.
constexpr double kPi = 3.14159265358979323846;
constexpr double kPixelHeight = 1.2; // on the 4:3 screen, relative to the width

// The round-shape coordinates of pixel (x, y) around (cx, cy): distance and angle.
struct Polar {
    double r;
    double angle; // 0 <= angle < 360
};

// Rows count downwards, so the height is cy - y, and it is stretched by 1.2: a pixel 5 rows above
// the centre has distance 6 and angle 90.
Polar polar(int x, int y, double cx, double cy) {
    double dx = x - cx;
    double dy = (cy - y) * kPixelHeight;
    double angle = std::atan2(dy, dx) * 180 / kPi;
    return {std::hypot(dx, dy), angle < 0 ? angle + 360 : angle};
}

// fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become 330.
double turn(double angle) {
    angle = std::fmod(angle, 360);
    return angle < 0 ? angle + 360 : angle;
}

} // namespace

int colourOf(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Replaces the earlier clip and keeps it within the picture, which is what stops plot from writing
// outside pixels_. The right and bottom bounds are exclusive: x -10 with w 30 gives columns 0 to
// 19.
void Canvas::clip(int x, int y, int w, int h) {
    left_ = std::max(x, 0);
    top_ = std::max(y, 0);
    right_ = std::min(x + w, width);
    bottom_ = std::min(y + h, height);
}

void Canvas::plot(int x, int y, Paint paint) {
    if (x >= left_ && x < right_ && y >= top_ && y < bottom_)
        pixels_[y * width + x] = static_cast<unsigned char>((x + y) % 2 ? paint.odd : paint.even);
}

void Canvas::rect(Paint paint, int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            plot(xx, yy, paint);
}

void Canvas::arc(Paint paint, double cx, double cy, double r1, double r2, double a0, double a1) {
    // turn(360) is 0, so a full circle has to be caught first. From 350 to 10 the difference is
    // -340, which becomes a sweep of 20.
    double sweep = a1 - a0 >= 360 ? 360 : turn(a1 - a0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Polar p = polar(x, y, cx, cy);
            // The half pixels let neighbouring rings meet without overlapping: radii 10 to 20 end
            // just below 20.5, where 21 to 30 begins.
            bool inRing = p.r < r2 + 0.5 && (r1 <= 0 || p.r >= r1 - 0.5);
            if (inRing && (sweep >= 360 || turn(p.angle - a0) <= sweep))
                plot(x, y, paint);
        }
}

namespace {

// The segments of a wall ring: which segment, if any, covers a pixel.
struct WallRing {
    double cx, cy, r1, r2, start, gap;
    size_t count;

    int segmentAt(int x, int y) const {
        Polar p = polar(x, y, cx, cy);
        if (p.r < r1 - 0.5 || p.r >= r2 + 0.5)
            return -1;
        // The count must be at least 1, for the division here and for count - 1 below.
        const double width = 360.0 / static_cast<double>(count);
        double along = turn(p.angle - start);
        // The minimum keeps a quotient rounded up to count within the last segment.
        size_t k = std::min(count - 1, static_cast<size_t>(along / width));
        double inside = along - static_cast<double>(k) * width;
        // The distance to the nearer segment border, converted from degrees to pixels along the
        // circle. This keeps the gap equally wide at each radius, with half of it taken from
        // either neighbour.
        double edge = std::min(inside, width - inside) * kPi / 180 * p.r;
        return edge >= gap / 2 ? static_cast<int>(k) : -1;
    }
};

} // namespace

void Canvas::wall(double cx, double cy, double r1, double r2, double start, double gap,
                  const std::string& pattern, int rim) {
    const WallRing ring{cx, cy, r1, r2, start, gap, pattern.size()};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < Canvas::width; ++x) {
            int k = ring.segmentAt(x, y);
            if (k < 0 || pattern[k] == '.')
                continue;
            // The rim is where the next pixel outward lies off this segment.
            double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
            // One step outward, each part rounded to -1, 0 or 1: an offset of (3, 4) steps by (1,
            // 1). The centre itself has no direction and stays put.
            int ox = x + static_cast<int>(std::lround(d > 0 ? dx / d : 0));
            int oy = y + static_cast<int>(std::lround(d > 0 ? dy / d : 0));
            int c = rim >= 0 && ring.segmentAt(ox, oy) != k ? rim : colourOf(pattern[k]);
            plot(x, y, {c, c});
        }
}

void Canvas::bricks(Paint face, Paint edge, Paint mortar, int x, int y, int w, int h, int bw,
                    int bh) {
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            int row = yy % bh;
            // Odd courses start half a brick in: with bw 10, their first pixel has col 5.
            int col = (xx + (yy / bh % 2) * (bw / 2)) % bw;
            bool isMortar = row == bh - 1 || col == bw - 1;
            plot(x + xx, y + yy, isMortar ? mortar : row == 0 || col == 0 ? edge : face);
        }
}

void Canvas::line(Paint paint, int x1, int y1, int x2, int y2) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    for (int error = dx + dy;;) {
        plot(x1, y1, paint);
        if (x1 == x2 && y1 == y2)
            return;
        if (2 * error >= dy) {
            error += dy;
            x1 += sx;
        }
        if (2 * error <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void Canvas::scatter(Paint paint, unsigned seed, int count, int x, int y, int w, int h) {
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps, so a seed gives the same dots on each run. The low bits of
        // such a generator repeat quickly and are shifted out.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < count; ++i) {
        // A statement of its own, because the order in which arguments are evaluated is not fixed
        // and would change the picture.
        int dx = next(w);
        plot(x + dx, y + next(h), paint);
    }
}

void Canvas::polygon(Paint paint, const std::vector<double>& corners) {
    const size_t count = corners.size() / 2;
    for (int y = 0; y < height; ++y) {
        std::vector<double> crossings;
        for (size_t i = 0; i < count; ++i) {
            double xa = corners[2 * i], ya = corners[2 * i + 1];
            double xb = corners[2 * ((i + 1) % count)], yb = corners[2 * ((i + 1) % count) + 1];
            // An edge counts at its upper end but not at its lower one. A corner passed through
            // thus counts once, and a level edge never reaches the division by yb - ya.
            if ((ya <= y && y < yb) || (yb <= y && y < ya))
                crossings.push_back(xa + (y - ya) * (xb - xa) / (yb - ya));
        }
        std::sort(crossings.begin(), crossings.end());
        // The inside lies between the crossings of each pair, so places the outline encloses twice
        // stay unfilled.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(crossings[i]));
                 x <= static_cast<int>(std::floor(crossings[i + 1])); ++x)
                plot(x, y, paint);
    }
}

std::vector<unsigned char> Canvas::packed() const {
    std::vector<unsigned char> image;
    // The width is even, so a pair never spans two rows.
    for (size_t i = 0; i < pixels_.size(); i += 2)
        image.push_back(static_cast<unsigned char>(pixels_[i] << 4 | pixels_[i + 1]));
    return image;
}
