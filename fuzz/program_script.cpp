// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "program_script.h"

#include "machine/controls/keys.h"
#include "machine/machine.h"
#include "shell/globals.h"
#include "watch/board_watch.h"

namespace fuzz {
namespace {

namespace key = machine::key;

constexpr int64_t kMs = 1000;
constexpr int64_t kLongest = 600 * 1000 * kMs;

void holdModifiers(machine::Headless& screen, int64_t t, int bits) {
    const int keys[5] = {key::LeftShift, key::RightShift, key::LeftCtrl, key::RightCtrl,
                         key::LeftAlt};
    for (int i = 0; i < 5; ++i) {
        if (bits & (1 << i))
            screen.press(t, keys[i]);
        else
            screen.release(t, keys[i]);
    }
}

// Keys are spaced so that the menu polls the mouse between them: a key waiting at every menu
// step would keep it acting on the button state of its last poll (see scheduleQuit).
void quitStep(machine::Headless* screen, int64_t lastBusy) {
    const int64_t now = screen->now();
    int64_t next = now + 200 * kMs;
    machine::releaseKeys();
    machine::mouseButtons(0);
    if (watch::inOptions()) {
        machine::keyDown(key::Esc);
        machine::keyUp(key::Esc);
        lastBusy = now;
    } else if (watch::inGame()) {
        // Not while the game has keys still to take: it would end on the first Ctrl+End and
        // leave the second for the menu, which takes it with the click that started the game
        // and starts another, whose Ctrl+End waits in turn.
        if (endg == 0 && !machine::keystrokeWaiting()) {
            machine::keyDown(key::LeftCtrl);
            machine::keyDown(key::End);
            machine::keyUp(key::End);
            machine::keyUp(key::LeftCtrl);
            next = now + 1000 * kMs;
        }
        lastBusy = now;
    } else if (now - lastBusy >= 3000 * kMs && !machine::keystrokeWaiting()) {
        machine::keyDown(key::Q);
        machine::keyUp(key::Q);
        next = now + 1000 * kMs;
    }
    screen->at(next, [screen, lastBusy] { quitStep(screen, lastBusy); });
}

} // namespace

int64_t scheduleScript(machine::Headless& screen, const uint8_t* data, size_t size) {
    int64_t t = 0;
    for (size_t i = 0; i + 4 <= size && t <= kLongest; i += 4) {
        const int op = data[i] & 7, a = data[i + 1], b = data[i + 2];
        const int k = (b & 1) ? (key::kExtended | a) : a;
        switch (op) {
        case 0:
            screen.press(t, k);
            break;
        case 1:
            screen.release(t, k);
            break;
        case 2:
            screen.tap(t, k);
            break;
        case 3:
            holdModifiers(screen, t, a);
            break;
        case 4:
            screen.motion(t, static_cast<int8_t>(a), static_cast<int8_t>(b));
            break;
        case 5:
            screen.buttons(t, a & 3);
            break;
        case 6:
            t += a * 100 * kMs;
            break;
        case 7:
            t = machine::tickStart(machine::ticksAt(t) + (a & 31) + 1);
            break;
        }
        t += data[i + 3] * 5 * kMs;
    }
    return t;
}

void scheduleQuit(machine::Headless& screen, int64_t from) {
    machine::Headless* s = &screen;
    screen.at(from, [s] { quitStep(s, 0); });
}

} // namespace fuzz
