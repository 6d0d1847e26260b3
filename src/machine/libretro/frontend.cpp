// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/libretro/frontend.h"

#include <cstdio>
#include <set>

namespace machine::libretro {
namespace {

const char* levelName(retro_log_level level) {
    switch (level) {
    case RETRO_LOG_DEBUG:
        return "debug";
    case RETRO_LOG_INFO:
        return "info";
    case RETRO_LOG_WARN:
        return "warning";
    default:
        return "error";
    }
}

} // namespace

Frontend& frontend() {
    static Frontend callbacks;
    return callbacks;
}

void say(retro_log_level level, const std::string& line) {
    if (retro_log_printf_t log = frontend().log)
        log(level, "[zarvok] %s\n", line.c_str());
    else
        std::fprintf(stderr, "zarvok (%s): %s\n", levelName(level), line.c_str());
}

namespace {
std::set<std::string> said;
}

void sayOnce(retro_log_level level, const std::string& line) {
    if (said.insert(line).second)
        say(level, line);
}

void forgetSaid() {
    said.clear();
}

void notify(const std::string& message) {
    say(RETRO_LOG_INFO, message);
    const Frontend& f = frontend();
    constexpr unsigned kShownMillis = 4000;
    // Frontends that know no other way count a message's time in frames, at about 60 a second.
    constexpr unsigned kShownFrames = 240;
    unsigned version = 0;
    if (f.ask(RETRO_ENVIRONMENT_GET_MESSAGE_INTERFACE_VERSION, &version) && version >= 1) {
        retro_message_ext ext{message.c_str(),
                              kShownMillis,
                              1,
                              RETRO_LOG_INFO,
                              RETRO_MESSAGE_TARGET_OSD,
                              RETRO_MESSAGE_TYPE_NOTIFICATION,
                              -1};
        if (f.ask(RETRO_ENVIRONMENT_SET_MESSAGE_EXT, &ext))
            return;
    }
    retro_message plain{message.c_str(), kShownFrames};
    f.ask(RETRO_ENVIRONMENT_SET_MESSAGE, &plain);
}

} // namespace machine::libretro
