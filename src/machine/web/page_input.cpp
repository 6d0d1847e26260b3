// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/page_input.h"

#include <algorithm>

#include "machine/controls/control_names.h"
#include "machine/controls/device_keys.h"
#include "machine/controls/keys.h"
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
        // While a wait is on, no press reaches keyboard_: F11 and F12 end the wait unbound, and
        // another known key is offered as the new binding. Typematic repeats are dropped then, so
        // a key still held from before the wait cannot bind itself.
        if (!rebinding_.waiting())
            keyboard_.press(a, keyOfTyped(a, static_cast<uint32_t>(b)), c != 0);
        else if (c == 0 && (a == key::F11 || a == key::F12))
            refused(controlName(Control::key(a)));
        else if (c == 0)
            offered(Control::key(keyOfTyped(a, static_cast<uint32_t>(b))));
        break;
    case PageEvent::KeyUp:
        keyboard_.release(a);
        break;
    case PageEvent::ReleaseKeys:
        letGo();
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

void PageInput::letGo() {
    machine::releaseKeys();
    held_.forget();
    pads_.forget();
    keyboard_.forget();
}

// Catches the next press from either device: pads_ hands its next control to the callback set
// here, and take() sends keys to offered() or refused() once rebinding_ waits. With GameKey::Count
// it returns before touching anything, so a wait already running goes on.
void PageInput::await(GameKey what, size_t at) {
    if (what == GameKey::Count)
        return;
    pads_.divert([this](PadControl control) { offered(Control::pad(control)); });
    letGo();
    rebinding_.await(what, at);
}

// The pads' divert is lifted whichever device answered, so a key press also gives the pads back to
// the game. onRebound is called even when offer() reports no change, and may be unset.
void PageInput::offered(Control control) {
    pads_.divert(nullptr);
    bool changed = rebinding_.offer(control);
    if (onRebound)
        onRebound(changed);
}

void PageInput::refused(const std::string& name) {
    pads_.divert(nullptr);
    rebinding_.refuse(name, "the browser's");
    if (onRebound)
        onRebound(false);
}

void PageInput::cancel() {
    pads_.divert(nullptr);
    rebinding_.cancel();
}

// The wait is ended and held keys are let go before `what` is looked at, so both happen even for
// GameKey::Count, which then gives false without reaching rebinding_.
bool PageInput::remove(GameKey what, size_t at) {
    cancel();
    letGo();
    return what != GameKey::Count && rebinding_.remove(what, at);
}

bool PageInput::reset() {
    cancel();
    letGo();
    return rebinding_.reset();
}

std::string PageInput::readLine(const std::string& key, const std::string& value) {
    letGo();
    return bindings_.readLine(key, value);
}

// A pad's whole state in one event, so that controls pressed together arrive together.
void PageInput::padState(int pad, int buttons, int analog, int64_t now) {
    if (!validPad(pad))
        return;
    PadReport report;
    report.buttons = static_cast<uint32_t>(buttons);
    double* travel[] = {&report.stickX, &report.stickY, &report.leftTrigger, &report.rightTrigger};
    for (int i = 0; i < 4; ++i) {
        // Field i starts at bit 6 * i, in the order of travel[]. A field of 30 gives 10
        // twentieths, so 0.5; 0 gives -1.0; 63, more than the page sends, gives 43 and is held to
        // 1.0.
        int twentieths = static_cast<int>(static_cast<uint32_t>(analog) >> (6 * i) & 63) - 20;
        *travel[i] = std::clamp(twentieths, -20, 20) / 20.0;
    }
    pads_.set(pad, controlsOf(report), now);
}

} // namespace machine::web
