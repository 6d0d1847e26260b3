// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "watch/board_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "field/p1class.h"
#include "machine/machine.h"
#include "screen/painter.h"
#include "shell/globals.h"
#include "watch/dial_watch.h"

// The real game functions, under the names the linker gives them with --wrap.
extern "C" {
void __real__ZN4Wall4moveEv(Wall* w);
void __real__ZN4Wall8walldoneEi(Wall* w, int n);
void __real__ZN8Segments8addscoreEv(Segments* s);
void __real__ZN7Painter7FadeOutEv(Painter* p);
void __real__Z4GamePfS_Pc(float* cn, float* sn, char* image);
void __real__Z7OptionsPc(char* i);
}

namespace watch {
namespace {

void abortOnFinding(const std::string& finding) {
    std::fprintf(stderr, "board watch: %s\n", finding.c_str());
    std::abort();
}

struct Ring {
    int first, last, range;
};
constexpr Ring kRings[8] = {{0, 7, 12},    {8, 23, 22},    {24, 45, 32},   {46, 77, 42},
                            {78, 109, 52}, {110, 155, 62}, {156, 201, 72}, {202, 247, 82}};

bool playing = false;
const Wall* lastBoard = nullptr;
bool optionsOpen = false;
bool moving = false;
int16_t startLevel = 0;

void fail(const char* what, int n, int value) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (entry %d: %d) after falling step %ld", what, n, value,
                  counts.steps);
    report(text);
}

void checkScoreAndScreen() {
    if (score >= 63999)
        fail("score reached the cap", 0, score);
    const uint8_t* fb = machine::frameBuffer();
    for (int a = 64000; a < 65536; ++a)
        if (fb[a] != 0) {
            fail("a write landed beyond the visible frame buffer", a, fb[a]);
            return;
        }
}

void checkBoard(const Wall& w) {
    if (top < 0 || top > 247)
        fail("top out of 0..247", 0, top);
    for (int n = 0; n < 250; ++n) {
        if (w.ws.value[n] < 0 || w.ws.value[n] > 3)
            fail("landed value out of 0..3", n, w.ws.value[n]);
        if (w.ms.value[n] < 0 || w.ms.value[n] > 3)
            fail("moving value out of 0..3", n, w.ms.value[n]);
        if (w.ms.value[n] > 0 && (w.ms.angle[n] < 0 || w.ms.angle[n] > 511))
            fail("moving angle out of 0..511", n, w.ms.angle[n]);
    }
    for (const Ring& ring : kRings)
        for (int s = ring.first; s <= ring.last; ++s) {
            if (w.ws.range[s] != ring.range)
                fail("slot range changed", s, w.ws.range[s]);
            if (w.ws.ringmn[s] != ring.first || w.ws.ringmx[s] != ring.last)
                fail("ring bounds changed", s, w.ws.ringmn[s] * 1000 + w.ws.ringmx[s]);
            if (w.ws.angle[s] < 0 || w.ws.angle[s] > 511)
                fail("slot angle out of 0..511", s, w.ws.angle[s]);
        }
    checkScoreAndScreen();
}

} // namespace

Counts counts;
void (*report)(const std::string& finding) = abortOnFinding;

bool inGame() {
    return playing;
}
const Wall* board() {
    return playing ? lastBoard : nullptr;
}
bool inOptions() {
    return optionsOpen;
}
int16_t levelAtStart() {
    return startLevel;
}

void restart() {
    dial::endGame();
    playing = optionsOpen = moving = false;
    lastBoard = nullptr;
    startLevel = 0;
}

} // namespace watch

extern "C" {

void __wrap__ZN4Wall4moveEv(Wall* w) {
    watch::moving = true;
    watch::lastBoard = w;
    __real__ZN4Wall4moveEv(w);
    watch::moving = false;
    ++watch::counts.steps;
    if (Level > watch::counts.highestLevel)
        watch::counts.highestLevel = Level;
    watch::checkBoard(*w);
}

void __wrap__ZN4Wall8walldoneEi(Wall* w, int n) {
    ++watch::counts.rings;
    __real__ZN4Wall8walldoneEi(w, n);
}

// A falling step adds to the score only for a landing; the tally at game over also comes here.
void __wrap__ZN8Segments8addscoreEv(Segments* s) {
    if (watch::moving)
        ++watch::counts.landings;
    __real__ZN8Segments8addscoreEv(s);
}

void __wrap__ZN7Painter7FadeOutEv(Painter* p) {
    uint8_t before[256][3];
    std::memcpy(before, machine::palette(), sizeof before);
    __real__ZN7Painter7FadeOutEv(p);
    ++watch::counts.fades;
    for (int i = 0; i < 256; ++i)
        if (std::memcmp(before[i], machine::palette()[i], 3) != 0) {
            watch::fail("palette entry not restored by FadeOut", i, machine::palette()[i][0]);
            return;
        }
}

void __wrap__Z4GamePfS_Pc(float* cn, float* sn, char* image) {
    watch::playing = true;
    watch::startLevel = Level;
    watch::dial::startGame(cn, sn);
    __real__Z4GamePfS_Pc(cn, sn, image);
    watch::dial::endGame();
    watch::playing = false;
    watch::lastBoard = nullptr;
    ++watch::counts.games;
    if (endg == 1)
        ++watch::counts.lost;
    if (score > watch::counts.highestScore)
        watch::counts.highestScore = score;
    watch::checkScoreAndScreen();
}

void __wrap__Z7OptionsPc(char* i) {
    watch::optionsOpen = true;
    __real__Z7OptionsPc(i);
    watch::optionsOpen = false;
}

} // extern "C"
