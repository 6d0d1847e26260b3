// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The core driven as Debian's RetroArch 1.14 drives it: the environment set again once the game
// is loaded, by callbacks that answer nothing.
#include <cstdint>
#include <vector>

#include "checks.h"

namespace {

void frames(int n, const FrameEvents& events = {}) {
    for (int i = 0; i < n; ++i)
        frontend.frame(events);
}

} // namespace

void checkRetroArchEnvironment() {
    startCore();
    frontend.setEnvironmentAgainAsRetroArch();
    frames(60);
    // A damaged state is refused with a line in the log the frontend gave first.
    std::vector<uint8_t> zeros(frontend.core.serialize_size());
    size_t before = frontend.logged();
    expect(!frontend.core.unserialize(zeros.data(), zeros.size()), "a state of zeros was loaded");
    expect(frontend.logged() > before &&
               frontend.log.back().find("the save state is not loaded") != std::string::npos,
           "after the environment was set again, the refusal of a damaged state is not in the log");
    // The environment answers again, and the core asks it: the frame rate changed in the options.
    frontend.rate = "70.086";
    frontend.optionsChanged = true;
    frames(1);
    expect(frontend.fps > 70 && frontend.fps < 70.1,
           "after the environment was set again, the core no longer reads its options");
    stopCore();
}
