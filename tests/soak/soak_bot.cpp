// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "soak_bot.h"

#include <climits>
#include <cstdlib>

#include "field/p1class.h"
#include "machine/controls/keys.h"
#include "machine/machine.h"
#include "shell/globals.h"
#include "watch/board_watch.h"

namespace {

namespace key = machine::key;

constexpr int64_t kMs = 1000;
constexpr int kLevels[4] = {1, 3, 5, 7}; // EASY, AVERAGE, HARD, INSANE
// The menu is up about 4.5 s after the start; after a game, 25 ticks and a fade.
constexpr int64_t kMenuUp = 5000 * kMs;
constexpr int64_t kMenuBack = 2500 * kMs;

int levelIndex(int level) {
    return level / 2;
}

// Where the falling segment `n` would land if the landed wall were turned by `v` now: the range
// it would come to rest at (92 when it would end the game), and how many slots of that ring
// are filled already. The game's own hit test answers on a turned copy of the landed table.
struct Landing {
    int range, filled;
};
Landing landing(const Wall& w, int n, int v) {
    Segments turned = w.ws;
    for (int s = 0; s <= 247; ++s)
        turned.angle[s] = (turned.angle[s] + v + 512) % 512;
    const int a = w.ms.angle[n];
    int r = std::min(w.ms.range[n], 92);
    while (r > 22 && turned.value[turned.chkhit(a, r - 10)] == 0)
        r -= 10;
    const int slot = turned.chkhit(a, r);
    int filled = 0;
    if (slot <= 247)
        for (int s = turned.ringmn[slot]; s <= turned.ringmx[slot]; ++s)
            filled += turned.value[s] > 0;
    return {r, filled};
}

// The lowest falling segment near the field, or -1.
int lowestFalling(const Wall& w) {
    int lowest = -1;
    for (int i = 0; i <= top; ++i)
        if (w.ms.value[i] == 1 && w.ms.range[i] <= 102 &&
            (lowest < 0 || w.ms.range[i] < w.ms.range[lowest]))
            lowest = i;
    return lowest;
}

} // namespace

SoakBot::SoakBot(machine::Headless& screen, uint32_t seed, int firstGame, int games)
    : screen_(screen), rng_(seed), nextGame_(firstGame), gamesLeft_(games) {}

void SoakBot::start() {
    screen_.at(kMenuUp, [this] { think(); });
}

int64_t SoakBot::tapKeys(int64_t t, int k, int times) {
    for (int i = 0; i < times; ++i) {
        screen_.tap(t, k);
        t += 60 * kMs;
    }
    return t;
}

void SoakBot::think() {
    const int64_t t = screen_.now();
    switch (phase_) {
    case Phase::Title:
        phase_ = Phase::Menu;
        break;
    case Phase::Menu:
        if (t >= busyUntil_)
            inMenu(t);
        break;
    case Phase::Starting:
        if (watch::inGame()) {
            phase_ = Phase::Playing;
            menuFault = menuFault || watch::levelAtStart() != kLevels[nextGame_ % 4];
            ++nextGame_;
            --gamesLeft_;
            ctrlEndAt_ = random(0, 4) == 0 ? t + random(3000, 90000) * kMs : -1;
            aiming_ = random(0, 1) == 0;
        }
        break;
    case Phase::Playing:
        if (!watch::inGame() || endg != 0) { // over: let go of everything and wait for the menu
            machine::releaseKeys();
            machine::mouseButtons(0);
            phase_ = Phase::GameOver;
            busyUntil_ = t;
        } else if (t >= busyUntil_) {
            inGame(t);
        }
        break;
    case Phase::GameOver: // the tally may still run: the menu is back a while after Game ends
        if (watch::inGame())
            busyUntil_ = t;
        else if (t >= busyUntil_ + kMenuBack)
            phase_ = Phase::Menu;
        break;
    case Phase::Done:
        return;
    }
    screen_.at(t + random(20, 200) * kMs, [this] { think(); });
}

void SoakBot::inMenu(int64_t t) {
    if (gamesLeft_ == 0) {
        screen_.tap(t, key::Q);
        phase_ = Phase::Done;
        return;
    }
    if (random(0, 19) == 0) { // a page, both of its screens ended by a key
        screen_.tap(t, random(0, 1) ? key::R : key::G);
        screen_.tap(t + 1000 * kMs, key::Space);
        screen_.tap(t + 2000 * kMs, key::Enter);
        busyUntil_ = t + 3000 * kMs;
        return;
    }
    int64_t at = tapKeys(t, key::Up, 5); // READ THIS!, whatever the cursor was on
    at = tapKeys(at, key::Down, 2);      // the difficulty
    const int want = kLevels[nextGame_ % 4];
    at = tapKeys(at, key::Enter, (levelIndex(want) - levelIndex(menuLevel_) + 4) % 4);
    menuLevel_ = want;
    if (random(0, 9) == 0) {
        at = tapKeys(at, key::Down, 2); // the sound
        at = tapKeys(at, key::Enter, 1);
    }
    tapKeys(at, key::P, 1);
    phase_ = Phase::Starting;
}

void SoakBot::inGame(int64_t t) {
    if (ctrlEndAt_ >= 0 && t >= ctrlEndAt_) {
        machine::releaseKeys();
        screen_.press(t, key::RightCtrl);
        screen_.tap(t + 10 * kMs, key::End);
        screen_.release(t + 50 * kMs, key::RightCtrl);
        ctrlEndAt_ = -1;
        busyUntil_ = t + 100 * kMs;
        return;
    }
    if (aiming_ && random(0, 9) != 0 && aim(t))
        return;
    const int choice = random(0, 99);
    if (choice < 40) { // turn with the Shift keys, Ctrl now and then; both Shifts turn nothing
        const int64_t until = t + random(50, 800) * kMs;
        const int shift = random(0, 9);
        const int shifts[3] = {key::LeftShift, key::RightShift, -1};
        for (int k : {shifts[shift < 5 ? 0 : 1], shift == 9 ? key::LeftShift : -1,
                      random(0, 3) == 0 ? key::LeftCtrl : -1}) {
            if (k < 0)
                continue;
            screen_.press(t, k);
            screen_.release(until, k);
        }
        busyUntil_ = until;
    } else if (choice < 65) { // slide the mouse, the left button now and then
        const bool button = random(0, 3) == 0;
        if (button)
            screen_.buttons(t, 1);
        int64_t at = t;
        for (int n = random(1, 12); n > 0; --n) {
            at += random(10, 100) * kMs;
            screen_.motion(at, random(-10, 10), 0);
        }
        if (button)
            screen_.buttons(at + 10 * kMs, 0);
        busyUntil_ = at + 20 * kMs;
    } else if (choice < 68) { // the options line: sensitivity and sound, then back
        screen_.tap(t, key::Esc);
        int64_t at = t + 200 * kMs;
        for (int n = random(0, 3); n > 0; --n)
            at = tapKeys(at + random(50, 500) * kMs, random(0, 1) ? key::M : key::S, 1);
        screen_.tap(at + random(50, 1500) * kMs, key::Esc);
        busyUntil_ = at + 1600 * kMs;
    } else { // wait
        busyUntil_ = t + random(50, 1500) * kMs;
    }
}

// Holds a Shift key, with Ctrl, for as many ticks as the best turn needs (8 a tick).
bool SoakBot::aim(int64_t t) {
    const Wall* w = watch::board();
    const int n = w ? lowestFalling(*w) : -1;
    if (n < 0)
        return false;
    int best = 0;
    long bestScore = LONG_MAX;
    for (int ticks = -16; ticks <= 16; ++ticks) {
        const Landing l = landing(*w, n, 8 * ticks);
        const long score = l.range * 1000L - l.filled * 10L + std::abs(ticks);
        if (score < bestScore) {
            bestScore = score;
            best = ticks;
        }
    }
    const int64_t tick = machine::tickStart(1);
    const int64_t until = t + std::abs(best) * tick;
    if (best != 0) {
        const int shift = best > 0 ? key::LeftShift : key::RightShift;
        screen_.press(t, shift);
        screen_.press(t, key::LeftCtrl);
        screen_.release(until, shift);
        screen_.release(until, key::LeftCtrl);
    }
    busyUntil_ = until + tick / 2;
    return true;
}
