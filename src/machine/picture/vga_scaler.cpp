// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/vga_scaler.h"

#include <algorithm>
#include <cmath>

namespace machine {
namespace {

// The beam across one scan line, sampled this many times from its top to its bottom.
constexpr int kSteps = 64;
// The beam's spot, as the standard deviation of its light across the line (in scan lines): a dim
// colour's is narrow, leaving a dark gap to the next line; a bright colour's nearly fills its line.
constexpr double kNarrowSpot = 0.20, kWideSpot = 0.32;
// How much a line may be brightened to make up for its gaps: a colour as bright as that can be
// keeps its line's light where it is brighter than the screen can show.
constexpr double kMostGain = 2;
// The edges between pixels, softened over this part of a game pixel's width.
constexpr double kSoftness = 0.5;

// light[v][k]: the light of a scan line of level v (0..255) from its top down to k/kSteps of its
// height, in levels (all of the line gives v, where the screen can show that much).
struct Beam {
    float light[256][kSteps + 1];
    Beam();
    // Of the line from u0 to u1 (parts of its height), between samples linearly.
    double between(int v, double u0, double u1) const { return at(v, u1) - at(v, u0); }
    double at(int v, double u) const {
        double k = u * kSteps;
        int i = std::clamp(static_cast<int>(k), 0, kSteps - 1);
        return light[v][i] + (k - i) * (light[v][i + 1] - light[v][i]);
    }
};

Beam::Beam() {
    double spot[kSteps];
    for (int v = 0; v < 256; ++v) {
        double level = v / 255.0;
        double sigma = kNarrowSpot + (kWideSpot - kNarrowSpot) * level;
        for (int i = 0; i < kSteps; ++i) {
            double d = (i + 0.5) / kSteps - 0.5;
            spot[i] = std::exp(-d * d / (2 * sigma * sigma));
        }
        // The gain that gives the whole line its level: the light, capped at what the screen
        // shows, grows with the gain.
        auto mean = [&](double gain) {
            double sum = 0;
            for (double s : spot)
                sum += std::min(1.0, level * gain * s);
            return sum / kSteps;
        };
        double low = 1, high = kMostGain;
        for (int n = 0; n < 40 && mean(high) > level; ++n) {
            double mid = (low + high) / 2;
            (mean(mid) < level ? low : high) = mid;
        }
        light[v][0] = 0;
        for (int i = 0; i < kSteps; ++i)
            light[v][i + 1] = static_cast<float>(
                light[v][i] + 255 * std::min(1.0, level * high * spot[i]) / kSteps);
    }
}

const Beam& beam() {
    static const Beam b;
    return b;
}

} // namespace

// Window column i samples the picture at u = (i + 1/2) * 320 / width - 1/2 game pixels; the edge
// between two pixels ramps smoothly from one to the other over kSoftness of a pixel, and never
// over less than a window pixel.
std::vector<WidenedRows::Tap> VgaScaler::softTaps(int width) {
    std::vector<WidenedRows::Tap> taps(static_cast<size_t>(std::max(width, 0)));
    double ramp = std::max(kSoftness, static_cast<double>(kWidth) / std::max(width, 1));
    for (int i = 0; i < width; ++i) {
        double u = (i + 0.5) * kWidth / width - 0.5;
        int a = std::clamp(static_cast<int>(std::floor(u)), 0, kWidth - 1);
        int b = std::min(a + 1, kWidth - 1);
        double t = std::clamp((u - a - 0.5) / ramp + 0.5, 0.0, 1.0);
        int weight = static_cast<int>(std::lround(t * t * (3 - 2 * t) * 256));
        auto& tap = taps[static_cast<size_t>(i)];
        if (weight == 0 || a == b)
            tap = {static_cast<uint16_t>(a), static_cast<uint16_t>(a), 0};
        else if (weight == 256)
            tap = {static_cast<uint16_t>(b), static_cast<uint16_t>(b), 0};
        else
            tap = {static_cast<uint16_t>(a), static_cast<uint16_t>(b),
                   static_cast<uint16_t>(weight)};
    }
    return taps;
}

void VgaScaler::resize(int width, int height) {
    columns_.setTaps(softTaps(width));
    rows_.assign(static_cast<size_t>(std::max(height, 0)), Row{0, 0});
    levels_.assign(rows_.size() * 512, 0);
    if (height <= 0)
        return;
    const Beam& light = beam();
    // A line needs two window rows and a half for its gap to show as a gap: with fewer the rows
    // catch the gaps unevenly, in bands, and at fewer than two the gaps can only alias. The gaps
    // fade out from there to one and a half rows a line, where the picture is the lines' mean.
    double pitch = static_cast<double>(height) / kScanLines;
    double depth = std::clamp(pitch - 1.5, 0.0, 1.0);
    // The lines are moved by less than half a window row so that the first one's middle is the
    // middle of a window row: at a whole number of rows a line, every line's is, and at two
    // rows a line the rows catch the lines' middles and gaps rather than two halves alike.
    double shift = 0.5 + std::floor(pitch / 2) - pitch / 2;
    double sum[2][256];
    for (int y = 0; y < height; ++y) {
        double s0 = std::max(0.0, (y - shift) / pitch);
        double s1 = std::min(static_cast<double>(kScanLines), (y + 1 - shift) / pitch);
        int j0 = std::min(static_cast<int>(s0), kScanLines - 1);
        int j1 = std::clamp(static_cast<int>(std::ceil(s1)) - 1, j0, kScanLines - 1);
        Row& row = rows_[static_cast<size_t>(y)];
        row = {static_cast<uint16_t>(j0 / 2), static_cast<uint16_t>(j1 / 2)};
        std::fill(&sum[0][0], &sum[0][0] + 512, 0.0);
        for (int j = j0; j <= j1; ++j) {
            double u0 = std::max(s0, static_cast<double>(j)) - j;
            double u1 = std::min(s1, static_cast<double>(j + 1)) - j;
            double* to = sum[j / 2 == row.a ? 0 : 1];
            for (int v = 0; v < 256; ++v)
                to[v] += depth * light.between(v, u0, u1) + (1 - depth) * v * (u1 - u0);
        }
        // The first and the last row show the part of them that lies on the picture.
        uint8_t* out = &levels_[static_cast<size_t>(y) * 512];
        for (int i = 0; i < 512; ++i)
            out[i] = static_cast<uint8_t>(
                std::min(255L, std::lround(sum[i / 256][i % 256] / (s1 - s0))));
    }
}

void VgaScaler::rowsShowing(int firstRow, int lastRow, int& first, int& last) const {
    windowRowsShowing(rows_, firstRow, lastRow, first, last);
}

void VgaScaler::scale(const uint8_t* pixels, const uint32_t* colours, int first, int last,
                      uint8_t* out, int pitch) {
    columns_.forget(); // the colours may have changed since the lines were made
    int n = columns_.width();
    for (int y = first; y <= last; ++y, out += pitch) {
        const Row& r = rows_[static_cast<size_t>(y)];
        const uint8_t* ofA = &levels_[static_cast<size_t>(y) * 512];
        auto* row = reinterpret_cast<uint32_t*>(out);
        const uint32_t* a = columns_.line(pixels, colours, r.a);
        // Most of a game's picture is black, which no beam lights: testing for it first spares
        // the levels' look-ups on most pixels.
        constexpr uint32_t kBlack = 0xFF000000u;
        if (r.a == r.b) {
            for (int x = 0; x < n; ++x) {
                uint32_t c = a[x];
                row[x] = c == kBlack ? kBlack
                                     : kBlack | uint32_t{ofA[c >> 16 & 0xFF]} << 16 |
                                           uint32_t{ofA[c >> 8 & 0xFF]} << 8 | ofA[c & 0xFF];
            }
            continue;
        }
        const uint8_t* ofB = ofA + 256;
        const uint32_t* b = columns_.line(pixels, colours, r.b);
        auto both = [&](uint32_t ca, uint32_t cb, int shift) {
            return std::min(255u, uint32_t{ofA[ca >> shift & 0xFF]} + ofB[cb >> shift & 0xFF])
                   << shift;
        };
        for (int x = 0; x < n; ++x)
            row[x] = (a[x] | b[x]) == kBlack ? kBlack
                                             : kBlack | both(a[x], b[x], 16) | both(a[x], b[x], 8) |
                                                   both(a[x], b[x], 0);
    }
}

} // namespace machine
