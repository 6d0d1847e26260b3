// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The keyboard as the program sees it: the BIOS key buffer that the DOS console reads (kbhit,
// getch) and the BIOS shift byte, fed by the backends' PC keys.
#include "machine/controls/keys.h"
#include "machine/controls/key_bytes.h"
#include "machine/core/core.h"
#include "machine/trace.h"

namespace machine {

namespace {

bool keyWaiting() {
    return !core.input.keys.empty() || core.input.scanWaiting >= 0;
}

// The next byte the console hands out; one must be waiting.
uint8_t takeKeyByte() {
    InputState& input = core.input;
    if (input.scanWaiting >= 0) {
        uint8_t scan = static_cast<uint8_t>(input.scanWaiting);
        input.scanWaiting = -1;
        return scan;
    }
    InputState::Keystroke stroke = input.keys.front();
    input.keys.erase(input.keys.begin());
    if (stroke.count == 2)
        input.scanWaiting = stroke.bytes[1];
    return stroke.bytes[0];
}

// Of the keys held, the shift byte needs only the modifiers: one bit each.
uint8_t modifierBit(int k) {
    switch (k) {
    case key::RightShift:
        return 1;
    case key::LeftShift:
        return 2;
    case key::LeftCtrl:
        return 4;
    case key::RightCtrl:
        return 8;
    case key::LeftAlt:
        return 16;
    case key::RightAlt:
        return 32;
    default:
        return 0;
    }
}

uint8_t shiftByte() {
    uint8_t held = core.input.held;
    uint8_t s = 0;
    if (held & 1)
        s |= kRightShift;
    if (held & 2)
        s |= kLeftShift;
    if (held & (4 | 8))
        s |= kCtrl;
    if (held & (16 | 32))
        s |= kAlt;
    return s;
}

} // namespace

void keyDown(int k) {
    core.input.held |= modifierBit(k);
    InputState::Keystroke stroke;
    stroke.count = translateKey(k, shiftByte(), stroke.bytes);
    if (stroke.count > 0 && core.input.keys.size() < kKeyBufferKeystrokes)
        core.input.keys.push_back(stroke);
}

void keyUp(int k) {
    core.input.held &= ~modifierBit(k);
}
void releaseKeys() {
    core.input.held = 0;
}

bool keystrokeWaiting() {
    return keyWaiting();
}

} // namespace machine

namespace dos {
using machine::core;
using machine::recording::Kind;

int kbhit() {
    machine::enter(true);
    bool hit;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::KeyHit);
        if (!reply.value[0] || !reply.arrived())
            machine::pollFoundNothing(machine::Poll::Keys);
        machine::settle(reply);
        hit = reply.value[0] != 0;
    } else {
        if (!machine::keyWaiting())
            machine::pollFoundNothing(machine::Poll::Keys);
        hit = machine::keyWaiting();
        machine::recordAnswer(Kind::KeyHit, hit, 0, 0, hit);
    }
    if (!hit)
        return 0;
    core.busy = true;
    machine::trace::event("kbhit");
    return 1;
}

int getch() {
    machine::enter();
    uint8_t c;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::Key);
        while (!reply.arrived())
            machine::idle(machine::Poll::Keys);
        c = static_cast<uint8_t>(reply.value[0]);
    } else {
        while (!machine::keyWaiting())
            machine::idle(machine::Poll::Keys);
        c = machine::takeKeyByte();
        machine::recordAnswer(Kind::Key, c, 0, 0, true);
    }
    core.busy = true;
    return c;
}

uint8_t shiftState() {
    machine::enter();
    return static_cast<uint8_t>(
        machine::answer(Kind::Shift, [] { return machine::Answer{machine::shiftByte()}; })[0]);
}

} // namespace dos
