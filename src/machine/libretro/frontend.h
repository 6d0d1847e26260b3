// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The frontend as the core sees it: the callbacks it gave, and its log. Only the thread that
// calls retro_run (and the frontend's other calls) uses them; the game's thread never does.
#include <libretro.h>

#include <string>

namespace machine::libretro {

struct Frontend {
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audio = nullptr;
    retro_input_poll_t poll = nullptr;
    retro_input_state_t input = nullptr;
    retro_log_printf_t log = nullptr; // the frontend's log interface, once it has given one

    // Asks the frontend; false when it has no environment callback or does not know the call.
    bool ask(unsigned command, void* data) const {
        return environment && environment(command, data);
    }
};

Frontend& frontend();

// A line in the frontend's log, or on standard error when it has no log interface.
void say(retro_log_level level, const std::string& line);
// The same line only the first time it is said: a fault that would repeat every frame.
void sayOnce(retro_log_level level, const std::string& line);
// From now on every line may be said once again (the core was deinitialised).
void forgetSaid();
// A short message for the player, on the frontend's screen for a few seconds (where the frontend
// shows a core's messages), and a line of information in its log.
void notify(const std::string& message);

} // namespace machine::libretro
