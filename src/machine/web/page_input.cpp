// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/page_input.h"

#include <algorithm>

#include "machine/controls/device_keys.h"
#include "machine/machine.h"

namespace machine::web {
namespace {

// Far more than a mouse moves between two polls, small enough that the counters never overflow.
constexpr int kMostMickeys = 4096;

bool validPad(int pad) {
    return pad >= 0 && pad < kPagePads;
}

} // namespace

void PageInput::take(PageEvent kind, const int values[3], int64_t now) {
    int a = values[0], b = values[1], c = values[2];
    switch (kind) {
    case PageEvent::KeyDown:
        if (!knownKey(a))
            break;
        if (int key = keyOfTyped(a, static_cast<uint32_t>(b)))
            machine::keyDown(key);
        break;
    case PageEvent::KeyUp:
        // Only a modifier's release counts, and modifiers go by their place.
        if (knownKey(a))
            machine::keyUp(a);
        break;
    case PageEvent::ReleaseKeys:
        machine::releaseKeys();
        held_.forget();
        pads_.forget();
        break;
    case PageEvent::MouseMove:
        machine::mouseMove(std::clamp(a, -kMostMickeys, kMostMickeys),
                           std::clamp(b, -kMostMickeys, kMostMickeys));
        break;
    case PageEvent::MouseButtons:
        machine::mouseButtons(a & 3);
        break;
    case PageEvent::HoldDown:
        if (knownKey(a))
            held_.press(a, now);
        break;
    case PageEvent::HoldUp:
        if (knownKey(a))
            held_.release(a);
        break;
    case PageEvent::PadState:
        padState(a, b, c, now);
        break;
    case PageEvent::PadGone:
        if (validPad(a))
            pads_.unplug(a);
        break;
    case PageEvent::None:
        break;
    }
}

// A pad's whole state in one event, so that controls pressed together arrive together.
void PageInput::padState(int pad, int buttons, int analog, int64_t now) {
    if (!validPad(pad))
        return;
    PadReport report;
    report.buttons = static_cast<uint32_t>(buttons);
    double* travel[] = {&report.stickX, &report.stickY, &report.leftTrigger, &report.rightTrigger};
    for (int i = 0; i < 4; ++i) {
        int twentieths = static_cast<int>(static_cast<uint32_t>(analog) >> (6 * i) & 63) - 20;
        *travel[i] = std::clamp(twentieths, -20, 20) / 20.0;
    }
    pads_.set(pad, controlsOf(report), now);
}

} // namespace machine::web
