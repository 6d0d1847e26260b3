// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The PC speaker as the program drives it: each tone change placed on the speaker's timeline,
// 20 us after the one before, for the backend to render (machine/speaker.h makes the sound).
#include "machine/core/core.h"

namespace machine {

namespace {

// The speaker's timeline moves 20 us per call; the caller, whose service ended at `t`, may run
// a few ms ahead of real time. Held back, it waits until it is only half that far ahead, so that
// a sweep of a thousand calls waits a dozen times rather than at every call.
inline int64_t speakerSlot(int64_t t) {
    core.audioTime = std::max(core.audioTime + kSoundMicros, t);
    if (core.audioTime > t + core.soundLead)
        waitFrom(t, core.audioTime - core.soundLead / 2);
    return core.audioTime;
}

} // namespace

} // namespace machine

namespace dos {
using machine::core;

void sound(unsigned hz) {
    int64_t at = machine::speakerSlot(machine::enter());
    // The timer divisor of a tone this low does not fit in 16 bits: the call changes nothing.
    if (hz > 18)
        core.backend->speaker(at, hz);
}

void nosound() {
    core.backend->speaker(machine::speakerSlot(machine::enter()), 0);
}

} // namespace dos
