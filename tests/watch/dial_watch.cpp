// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "watch/dial_watch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "field/p1class.h"
#include "machine/machine.h"
#include "watch/board_watch.h"

// The real drawing of a segment, under the names the linker gives it with --wrap.
extern "C" {
void __real__ZN8Segments4showEi(Segments* s, int n);
void __real__ZN8Segments4hideEi(Segments* s, int n);
}

namespace watch::dial {
namespace {

constexpr int kCentreX = 260, kCentreY = 146;
constexpr int kOuterRing = 82;
constexpr uint8_t kCircleColour = 21;

struct Dot {
    int address, colour;
};

bool watching = false;
std::vector<int> watched; // the circle and every pixel a range-82 dot can reach
uint8_t beneath[65536];   // by address: what the dots lie on
uint8_t dotsXor[65536];   // by address: the colours of the range-82 dots drawn there now
bool isWatched[65536];
std::map<const Segments*, std::vector<std::vector<Dot>>> drawn; // by table and entry

int dialAddress(int x, int y) {
    return (y / 7 + kCentreY) * 320 + x / 7 + kCentreX;
}

int dotColour(int value) {
    return value == 1 ? 2 : value == 2 ? 7 : value == 3 ? 1 : 0;
}

std::vector<Dot>& dotsOf(const Segments* table, int n) {
    std::vector<std::vector<Dot>>& entries = drawn[table];
    entries.resize(250);
    return entries[n];
}

void watch(int address, uint8_t under) {
    if (!isWatched[address]) {
        isWatched[address] = true;
        watched.push_back(address);
    }
    beneath[address] = under;
}

// Every watched pixel against what it must hold. A pixel found wrong is reported, and from then
// on the screen's word is taken for it, so that each fault is one finding.
void check(const char* what, const Segments& t, int n) {
    const uint8_t* fb = machine::frameBuffer();
    for (int a : watched) {
        if (fb[a] == (beneath[a] ^ dotsXor[a]))
            continue;
        ++counts.dialFaults;
        const Wall* w = board();
        const char* table = !w ? "" : &t == &w->ws ? "landed " : &t == &w->ms ? "moving " : "";
        char text[200];
        std::snprintf(text, sizeof text,
                      "dial pixel (%d, %d) holds %d, not %d, after %s of %sentry %d (value %d, "
                      "range %d) in falling step %ld",
                      a % 320, a / 320, fb[a], beneath[a] ^ dotsXor[a], what, table, n, t.value[n],
                      t.range[n], counts.steps);
        report(text);
        beneath[a] = fb[a] ^ dotsXor[a];
    }
}

void shown(const Segments& t, int n) {
    const int colour = dotColour(t.value[n]);
    if (colour == 0)
        return;
    const int a = dialAddress(t.x[n], t.y[n]);
    if (t.range[n] == kOuterRing) {
        dotsOf(&t, n).push_back({a, colour});
        dotsXor[a] ^= colour;
        ++counts.dialDraws;
    } else if (isWatched[a]) {
        beneath[a] = colour ^ dotsXor[a]; // a plain dot covers the pixel
    } else {
        return;
    }
    check("the drawing", t, n);
}

void hidden(const Segments& t, int n, int address) {
    if (t.range[n] == kOuterRing) {
        for (const Dot& d : dotsOf(&t, n))
            dotsXor[d.address] ^= d.colour;
        dotsOf(&t, n).clear();
        ++counts.dialErases;
    } else if (isWatched[address]) {
        beneath[address] = dotsXor[address]; // a plain dot is erased to black
    } else {
        return;
    }
    check("the erasing", t, n);
}

} // namespace

void startGame(float* cn, float* sn) {
    for (int a : watched)
        isWatched[a] = false;
    watched.clear();
    drawn.clear();
    std::fill(std::begin(dotsXor), std::end(dotsXor), 0);
    Trig t(cn, sn);
    for (int a = 0; a < 512; a += 4)
        watch((kCentreY + t.findy(a, 12)) * 320 + kCentreX + t.findx(a, 12), kCircleColour);
    for (int a = 0; a < 512; ++a) {
        const int address = dialAddress(t.findx(a, kOuterRing), t.findy(a, kOuterRing));
        if (!isWatched[address])
            watch(address, 0);
    }
    const uint8_t* fb = machine::frameBuffer();
    for (int a : watched)
        if (fb[a] != beneath[a]) {
            report("the lower dial is not as the backdrop drew it when a game starts");
            break;
        }
    watching = true;
}

void endGame() {
    watching = false;
}

} // namespace watch::dial

extern "C" {

void __wrap__ZN8Segments4showEi(Segments* s, int n) {
    __real__ZN8Segments4showEi(s, n);
    if (watch::dial::watching)
        watch::dial::shown(*s, n);
}

void __wrap__ZN8Segments4hideEi(Segments* s, int n) {
    const int address = watch::dial::dialAddress(s->x[n], s->y[n]);
    __real__ZN8Segments4hideEi(s, n);
    if (watch::dial::watching)
        watch::dial::hidden(*s, n, address);
}

} // extern "C"
