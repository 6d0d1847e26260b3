// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The core's options, as the frontend's menu shows them: the frame rate, whether the runs are
// kept in the frontend's save folder, and how the PC speaker sounds.
#include "machine/libretro/frontend.h"
#include "machine/speaker.h"

namespace machine::libretro {

struct CoreOptions {
    int rate;    // thousandths of a frame a second: kRate60 or kRateVga
    bool record; // each live run kept in the save folder's runs
    SpeakerSound sound;
};

// Tells the frontend the options (in retro_set_environment).
void declareOptions(const Frontend& frontend);
// The options as the frontend has them now; the defaults where it says nothing.
CoreOptions readOptions(const Frontend& frontend);
// Whether the player changed an option since the last read.
bool optionsChanged(const Frontend& frontend);

} // namespace machine::libretro
